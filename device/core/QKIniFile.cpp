#include "core/QKIniFile.h"

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <SimpleIni.h>
#include <string>

struct TQKIniFile::TImpl
{
    CSimpleIniA Ini{true, false, false}; // UTF-8, single keys, no multi-line values
};

namespace {

// A QByteArray's data ends in a null, so it serves as a C string as it is.
QByteArray Utf8(const QString& S)
{
    return S.toUtf8();
}

// A section or key name as a UTF-8 C string, on the stack for the usual short
// names: every look-up converts two of them.
class TUtf8Name
{
  public:
    explicit TUtf8Name(const QString& S)
    {
        QStringEncoder Encoder(QStringEncoder::Utf8);
        FBytes.resize(Encoder.requiredSpace(S.size()) + 1);
        *Encoder.appendToBuffer(FBytes.data(), S) = '\0';
    }
    const char* CStr() const { return FBytes.constData(); }

  private:
    QVarLengthArray<char, 128> FBytes;
};

QString FromUtf8(const char* S)
{
    return QString::fromUtf8(S);
}

} // namespace

TQKIniFile::TQKIniFile(const QString& FileName) : FFileName(FileName), FImpl(std::make_unique<TImpl>())
{
    // Read in one piece of the size the file has: a buffer of the device's
    // own would only be copied from, and readAll asks for the size again.
    QFile F(FileName);
    if (F.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        QByteArray Data(static_cast<qsizetype>(F.size()), Qt::Uninitialized);
        const qint64 Read = F.read(Data.data(), Data.size());
        Data.truncate(static_cast<qsizetype>(qMax<qint64>(Read, 0)));
        FImpl->Ini.LoadData(Data.constData(), static_cast<size_t>(Data.size()));
    }
}

TQKIniFile::~TQKIniFile() = default;

QString TQKIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const char* V = FImpl->Ini.GetValue(TUtf8Name(Section).CStr(), TUtf8Name(Ident).CStr(), nullptr);
    return V ? FromUtf8(V) : Default;
}

int TQKIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    bool Ok = false;
    const QString S = ReadString(Section, Ident, QString()).trimmed();
    const int V = S.toInt(&Ok);
    return Ok ? V : Default;
}

bool TQKIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TQKIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    bool Ok = false;
    // Always ".", whatever the locale; a "," from an older file is accepted too.
    const QString S = ReadString(Section, Ident, QString()).trimmed().replace(',', '.');
    const double V = S.toDouble(&Ok);
    return Ok ? V : Default;
}

bool TQKIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    FImpl->Ini.SetValue(TUtf8Name(Section).CStr(), TUtf8Name(Ident).CStr(), Utf8(Value).constData());
    FDirty = true;
    return FUpdateDepth > 0 ? true : Save();
}

bool TQKIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    return WriteString(Section, Ident, QString::number(Value));
}

bool TQKIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    return WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TQKIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    return WriteString(Section, Ident, FloatToStr(Value));
}

bool TQKIniFile::SectionExists(const QString& Section) const
{
    return FImpl->Ini.GetSection(TUtf8Name(Section).CStr()) != nullptr;
}

bool TQKIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return FImpl->Ini.GetValue(TUtf8Name(Section).CStr(), TUtf8Name(Ident).CStr(), nullptr) != nullptr;
}

QStringList TQKIniFile::ReadSection(const QString& Section) const
{
    CSimpleIniA::TNamesDepend Keys;
    FImpl->Ini.GetAllKeys(TUtf8Name(Section).CStr(), Keys);
    Keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList Result;
    for (const auto& K : Keys)
        Result << FromUtf8(K.pItem);
    return Result;
}

bool TQKIniFile::EraseSection(const QString& Section)
{
    if (!FImpl->Ini.Delete(TUtf8Name(Section).CStr(), nullptr))
        return true;
    FDirty = true;
    return FUpdateDepth > 0 ? true : Save();
}

bool TQKIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    if (!FImpl->Ini.Delete(TUtf8Name(Section).CStr(), TUtf8Name(Ident).CStr()))
        return true;
    FDirty = true;
    return FUpdateDepth > 0 ? true : Save();
}

void TQKIniFile::BeginUpdate()
{
    ++FUpdateDepth;
}

bool TQKIniFile::EndUpdate()
{
    if (FUpdateDepth > 0 && --FUpdateDepth == 0 && FDirty)
        return Save();
    return true;
}

bool TQKIniFile::Save()
{
    // Settings held in memory only (no file named): nothing to write to.
    if (FFileName.isEmpty())
        return false;
    std::string Text;
    if (FImpl->Ini.Save(Text) < 0)
        return false;
    // Written beside the old file and renamed over it, so a crash never
    // leaves a half-written settings file.
    QSaveFile F(FFileName);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    F.write(Text.data(), static_cast<qint64>(Text.size()));
    if (!F.commit())
        return false;
    FDirty = false;
    return true;
}
