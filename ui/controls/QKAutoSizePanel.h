#pragma once
// A status field of the main window that is as wide as its text: gray behind a
// text, the button face when empty. Where the window leaves it less room, it
// takes what it is given and shortens its text with an ellipsis, so it never
// reaches over its neighbours.

#include <QColor>
#include <QString>
#include <QWidget>

class TQKAutoSizePanel : public QWidget
{
    Q_OBJECT

  public:
    // Room beside the text.
    static constexpr int kTextMargin = 10;

    explicit TQKAutoSizePanel(QWidget* Parent = nullptr);

    QString Text() const { return FText; }
    // Stores the text and sizes the field to it (text width + 10).
    void SetText(const QString& AText);
    QColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(const QColor& C);
    QColor InactiveColor() const { return FInactiveColor; }
    void SetInactiveColor(const QColor& C);
    // The background the field shows now.
    QColor CurrentBackground() const { return FText.isEmpty() ? FInactiveColor : FActiveColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

  private:
    int TextWidth() const;
    // Width := text width + 10, at most that much in a layout.
    void FitToText();
    // The text as it is drawn in the field's present width.
    QString ShownText() const;

    QString FText;
    QColor FActiveColor;
    QColor FInactiveColor;
};
