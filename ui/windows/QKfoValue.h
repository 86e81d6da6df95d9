#pragma once
// A channel's value window: its value in big digits, the font fitted to the
// window's width for the widest value the channel can show.

#include "controls/QKKeyPreview.h"
#include "controls/QKValueTextFit.h"
#include "interfaces/QKValueWindowIntf.h"

#include <QWidget>

class QLabel;
class QFrame;

class TQKfoValue : public QWidget, public TQKValueWindowIntf
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 292;
    static constexpr int ClientHeight = 66;
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 100;
    static constexpr int DefaultPlace = 300;
    static constexpr int SizingFontPixels = 80;
    static constexpr int SizingExtraWidth = 35;
    static constexpr int ColorStripWidth = 17;

    explicit TQKfoValue(QWidget* Owner = nullptr);

    // --- the window's operations ---
    void ReadFromIni(const TQKIniFile& Ini, const QString& Section, int DefaultTop, int DefaultLeft);
    void SaveToIni(TQKIniFile& Ini, const QString& Section) const;
    // SizingText := the wider of the two on the window's font.
    void CalcMaxTextSize(const QString& Text1, const QString& Text2);
    // 80-pixel font; width := SizingText's width + 35.
    void CalcWindowWidth();
    void ChangeTextSize();
    void Start();

    QString SizingText() const { return FSizingText; }
    bool Ready() const { return FReady; }
    int FontPixels() const;
    QLabel* ValuePanel() const { return FPanel; }

    // --- TQKValueWindowIntf ---
    void SetValueText(const QString& Text) override;
    void SetSizingText(const QString& Text) override;
    void SetCaption(const QString& Caption) override { setWindowTitle(Caption); }
    void SetColorStrip(TColor Color) override;
    void SetTextColor(TColor Color) override;
    void ReadPosition(TQKIniFile& Ini, const QString& Section) override;
    void SavePosition(TQKIniFile& Ini, const QString& Section) override;
    void SetVisible(bool Visible) override { setVisible(Visible); }
    void SetFocus() override;
    void Release() override { deleteLater(); }

    TQKKeyPreview* KeyPreview() const { return FKeyPreview; }

  protected:
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

  private:
    void SetFontPixels(int Pixels);
    TQKTextMeasure SizingMeasure() const;
    void KeepRoomForTheSmallestText();

    QLabel* FPanel = nullptr;
    QFrame* FColorStrip = nullptr;
    QString FSizingText;
    bool FReady = false;
    TQKKeyPreview* FKeyPreview = nullptr;
};
