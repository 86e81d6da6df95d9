#include "core/QKIniText.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Utf16LEBom = QByteArrayLiteral("\xFF\xFE");
const QByteArray Utf16BEBom = QByteArrayLiteral("\xFE\xFF");

QStringConverter::Encoding QtEncoding(TQKIniEncoding E)
{
    return E == TQKIniEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

bool IsUtf16(TQKIniEncoding E)
{
    return E == TQKIniEncoding::Utf16LE || E == TQKIniEncoding::Utf16BE;
}

const QByteArray& BomOf(TQKIniEncoding E)
{
    static const QByteArray None;
    switch (E) {
    case TQKIniEncoding::Utf8Bom:
        return Utf8Bom;
    case TQKIniEncoding::Utf16LE:
        return Utf16LEBom;
    case TQKIniEncoding::Utf16BE:
        return Utf16BEBom;
    case TQKIniEncoding::Utf8:
        break;
    }
    return None;
}

TQKIniEncoding EncodingOf(const QByteArray& Bytes)
{
    if (Bytes.startsWith(Utf8Bom))
        return TQKIniEncoding::Utf8Bom;
    if (Bytes.startsWith(Utf16LEBom))
        return TQKIniEncoding::Utf16LE;
    if (Bytes.startsWith(Utf16BEBom))
        return TQKIniEncoding::Utf16BE;
    return TQKIniEncoding::Utf8;
}

// Control characters other than the line and tab ones are in no text an
// editor writes (a text in another 16-bit encoding has them too).
bool IsBinary(const QByteArray& Text)
{
    for (const char C : Text) {
        const auto U = static_cast<unsigned char>(C);
        if (U < 0x20 && U != '\t' && U != '\n' && U != '\r' && U != '\f' && U != '\v')
            return true;
    }
    return false;
}

// Some text, but no "[section]" line: a text pasted in, not settings.
bool HasTextButNoSection(const QByteArray& Text)
{
    bool Other = false;
    for (const QByteArray& Line : Text.split('\n')) {
        const QByteArray T = Line.trimmed();
        if (T.startsWith('['))
            return false;
        if (!T.isEmpty() && !T.startsWith(';') && !T.startsWith('#'))
            Other = true;
    }
    return Other;
}

} // namespace

TQKIniText DecodeIniText(const QByteArray& Bytes)
{
    TQKIniText R;
    R.Encoding = EncodingOf(Bytes);
    const QByteArray Body = Bytes.mid(BomOf(R.Encoding).size());
    if (IsUtf16(R.Encoding)) {
        QStringDecoder Decoder(QtEncoding(R.Encoding), QStringDecoder::Flag::Stateless);
        const QString Text = Decoder.decode(Body);
        if (Decoder.hasError() || Body.size() % 2 != 0) {
            R.Problem = QStringLiteral("its UTF-16 text is damaged");
            return R;
        }
        R.Utf8 = Text.toUtf8();
    } else {
        R.Utf8 = Body;
    }
    if (IsBinary(R.Utf8))
        R.Problem = QStringLiteral("it holds binary data, not text");
    else if (HasTextButNoSection(R.Utf8))
        R.Problem = QStringLiteral("it holds text without a single [section] line, not settings");
    if (!R.Problem.isEmpty())
        R.Utf8.clear();
    return R;
}

QByteArray EncodeIniText(const QByteArray& Utf8, TQKIniEncoding Encoding)
{
    if (!IsUtf16(Encoding)) {
        // A text whose first bytes look like a byte order mark (a key read from
        // the middle of a file may start so) would be read back as UTF-16: the
        // UTF-8 mark in front says what it is.
        if (Encoding == TQKIniEncoding::Utf8 && EncodingOf(Utf8) != TQKIniEncoding::Utf8)
            Encoding = TQKIniEncoding::Utf8Bom;
        return BomOf(Encoding) + Utf8;
    }
    QStringEncoder Encoder(QtEncoding(Encoding));
    const QByteArray Text = Encoder.encode(QString::fromUtf8(Utf8));
    return BomOf(Encoding) + Text;
}
