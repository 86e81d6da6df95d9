#pragma once
// Where the texts of a window stand, measured as the operator sees them:
// each label's text in its own font, laid out as the label lays it out, and
// checked against its own box, the boxes around it and the other texts.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <vector>

// A label's text as it is drawn, in the label's coordinates: its contents
// box less margin and indent (a framed label without an indent of its own
// insets by half an "x"), the text aligned there in the label's font.
inline QRect DrawnTextRect(const QLabel& L)
{
    const QFontMetrics M(L.font());
    const int Margin = L.margin();
    QRect Box = L.contentsRect().adjusted(Margin, Margin, -Margin, -Margin);
    int Indent = L.indent();
    if (Indent < 0 && L.frameWidth() > 0)
        Indent = M.horizontalAdvance(QLatin1Char('x')) / 2 - Margin;
    const Qt::Alignment A = QStyle::visualAlignment(L.layoutDirection(), L.alignment());
    if (Indent > 0) {
        if (A & Qt::AlignLeft)
            Box.setLeft(Box.left() + Indent);
        if (A & Qt::AlignRight)
            Box.setRight(Box.right() - Indent);
        if (A & Qt::AlignTop)
            Box.setTop(Box.top() + Indent);
        if (A & Qt::AlignBottom)
            Box.setBottom(Box.bottom() - Indent);
    }
    const int Flags = int(A) | (L.wordWrap() ? int(Qt::TextWordWrap) : 0);
    return M.boundingRect(Box, Flags, L.text());
}

// The pixels a one-line label's text covers: across as laid out, up and
// down as far as its glyphs reach (a line's leading is never drawn).
inline QRect DrawnInkRect(const QLabel& L)
{
    const QFontMetrics M(L.font());
    const QRect Laid = DrawnTextRect(L);
    const QRect Ink = M.tightBoundingRect(L.text()).translated(Laid.left(), Laid.top() + M.ascent());
    return QRect(Laid.left(), Ink.top(), Laid.width(), Ink.height());
}

// Where the Count characters from From of a one-line
// label is drawn, horizontally, in the label's coordinates.
inline std::pair<int, int> DrawnRunOf(const QLabel& L, int From, int Count)
{
    const QFontMetrics M(L.font());
    const int Left = DrawnTextRect(L).left();
    const int Start = Left + M.horizontalAdvance(L.text().left(From));
    return {Start, Start + M.horizontalAdvance(L.text().mid(From, Count))};
}

class TTextPlacement
{
  public:
    explicit TTextPlacement(QWidget& Window) : FWindow(Window) { Collect(); }

    // Every cut text and every text over another, one line each.
    QStringList Faults() const { return FFaults; }

  private:
    struct TItem
    {
        QWidget* W;
        QRect At; // in the window's coordinates, the visible part
        QString Text;
    };

    static QString NameOf(const QWidget& W, const QString& Text)
    {
        return QStringLiteral("%1 %2 \"%3\"")
            .arg(QString::fromLatin1(W.metaObject()->className()), W.objectName(), Text.left(40));
    }

    // A part the window's composite controls draw themselves: not compared.
    bool InsideControl(const QWidget& W) const
    {
        for (QWidget* P = W.parentWidget(); P && P != &FWindow; P = P->parentWidget())
            if (qobject_cast<QAbstractSpinBox*>(P) || qobject_cast<QComboBox*>(P) ||
                qobject_cast<QAbstractButton*>(P) || qobject_cast<QScrollBar*>(P))
                return true;
        return false;
    }

    // R (in W's coordinates) as far as W's parents show it, in the window's
    // coordinates; a scrolled box shows it up and down as far as it scrolls.
    QRect Visible(const QWidget& W, QRect R, bool& Cut) const
    {
        Cut = false;
        const QWidget* C = &W;
        while (C != &FWindow && C->parentWidget()) {
            const QWidget* P = C->parentWidget();
            R.translate(C->pos());
            QRect Room = P->rect();
            if (auto* S = qobject_cast<const QAbstractScrollArea*>(P->parentWidget());
                S && S->viewport() == P) {
                // Scrolled away up or down is reachable; sideways only with a bar.
                Room.setTop(R.top());
                Room.setBottom(R.bottom());
                if (S->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
                    Room.setLeft(R.left());
                    Room.setRight(R.right());
                }
            }
            if (!Room.contains(R))
                Cut = true;
            R = R.intersected(Room);
            C = P;
        }
        return R;
    }

    static QString RectText(const QRect& R)
    {
        return QStringLiteral("(%1,%2 %3x%4)").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
    }

    static bool IsWrappedRichText(const QLabel& L)
    {
        return L.wordWrap() && (L.textFormat() == Qt::RichText ||
                                (L.textFormat() == Qt::AutoText && Qt::mightBeRichText(L.text())));
    }

    void Collect()
    {
        std::vector<TItem> Items;
        for (QWidget* W : FWindow.findChildren<QWidget*>()) {
            if (!W->isVisibleTo(&FWindow) || InsideControl(*W))
                continue;
            bool Cut = false;
            if (auto* L = qobject_cast<QLabel*>(W)) {
                if (L->text().isEmpty())
                    continue;
                if (IsWrappedRichText(*L)) {
                    // Help text: it wraps and scrolls; only its box must stand free.
                    Items.push_back({W, Visible(*W, W->rect(), Cut), L->text()});
                    continue;
                }
                const QRect Drawn = DrawnTextRect(*L);
                if (!L->contentsRect().contains(Drawn))
                    FFaults << NameOf(*L, L->text()) + QStringLiteral(" is cut by its own box: %1 in %2")
                                                           .arg(RectText(Drawn), RectText(L->contentsRect()));
                const QRect Shown = Visible(*W, Drawn.intersected(L->rect()), Cut);
                if (Cut)
                    FFaults << NameOf(*L, L->text()) + QStringLiteral(" is cut by the box around it");
                Items.push_back({W, Shown, L->text()});
            } else if (auto* B = qobject_cast<QAbstractButton*>(W)) {
                const QString Text = B->text();
                if (!Text.isEmpty() && (qobject_cast<QCheckBox*>(B) || qobject_cast<QRadioButton*>(B) ||
                                        qobject_cast<QPushButton*>(B))) {
                    const int Needs = qobject_cast<QPushButton*>(B)
                                          ? B->fontMetrics().horizontalAdvance(QString(Text).remove('&')) + 4
                                          : B->sizeHint().width();
                    if (B->width() < Needs)
                        FFaults << NameOf(*B, Text) +
                                       QStringLiteral(" is cut: %1 wide for %2").arg(B->width()).arg(Needs);
                }
                Items.push_back({W, Visible(*W, W->rect(), Cut), Text});
                if (Cut && !Text.isEmpty())
                    FFaults << NameOf(*B, Text) + QStringLiteral(" is cut by the box around it");
            } else if (qobject_cast<QLineEdit*>(W) || qobject_cast<QAbstractSpinBox*>(W) ||
                       qobject_cast<QComboBox*>(W)) {
                Items.push_back({W, Visible(*W, W->rect(), Cut), QStringLiteral("(edit)")});
            }
        }
        CaptionsAfterTheirValues(Items);
        for (size_t I = 0; I < Items.size(); ++I)
            for (size_t J = I + 1; J < Items.size(); ++J) {
                const TItem& A = Items[I];
                const TItem& B = Items[J];
                if (A.At.isEmpty() || B.At.isEmpty() || A.W->isAncestorOf(B.W) || B.W->isAncestorOf(A.W))
                    continue;
                if (A.At.intersects(B.At))
                    FFaults << NameOf(*A.W, A.Text) + QStringLiteral(" stands over ") + NameOf(*B.W, B.Text);
            }
    }

    static bool OnOneLine(const QRect& A, const QRect& B)
    {
        return A.center().y() >= B.top() && A.center().y() <= B.bottom();
    }
    static bool IsValue(const QWidget& W)
    {
        auto* L = qobject_cast<const QLabel*>(&W);
        return (L && L->frameWidth() > 0) || qobject_cast<const QLineEdit*>(&W) ||
               qobject_cast<const QAbstractSpinBox*>(&W);
    }

    // A caption ending in ":" that has its value on its left and nothing on
    // its right reads after what it names.
    void CaptionsAfterTheirValues(const std::vector<TItem>& Items)
    {
        for (const TItem& C : Items) {
            if (!qobject_cast<QLabel*>(C.W) || !C.Text.trimmed().endsWith(QLatin1Char(':')))
                continue;
            const TItem* Left = nullptr;
            bool Right = false;
            for (const TItem& O : Items) {
                if (&O == &C || O.At.isEmpty() || !OnOneLine(O.At, C.At))
                    continue;
                if (O.At.left() > C.At.right())
                    Right = true;
                else if (O.At.right() < C.At.left() && (!Left || O.At.right() > Left->At.right()))
                    Left = &O;
            }
            if (Left && !Right && IsValue(*Left->W))
                FFaults << NameOf(*C.W, C.Text) + QStringLiteral(" stands after its value ") +
                               NameOf(*Left->W, Left->Text);
        }
    }

    QWidget& FWindow;
    QStringList FFaults;
};
