#include "protocols/QKProtocolFile.h"

#include "protocols/QKProtocolRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr quint8 ConfigKind = 1;

// Offsets just past each configuration record that follows the header, in
// file order; the walk ends at the first record of another kind or one cut
// off by the end of the file.
QList<qsizetype> ConfigBoundaries(const QByteArray& Data)
{
    QList<qsizetype> Ends{QKProtocolFile::HeaderSize};
    qsizetype P = QKProtocolFile::HeaderSize;
    while (P + 2 <= Data.size() && quint8(Data[P]) == ConfigKind) {
        const qsizetype Next = P + 2 + quint8(Data[P + 1]);
        if (Next > Data.size())
            break;
        Ends.append(Next);
        P = Next;
    }
    return Ends;
}

// Rows of the other protocol memories fill Bytes exactly where rows of
// RowSize would not.
bool HoldsOtherRows(qsizetype Bytes, int RowSize)
{
    constexpr int RowSizes[] = {TProtocolRowSize<P140Row>::Row, TProtocolRowSize<P155Row>::Row,
                                TProtocolRowSize<P156Row>::Row};
    if (Bytes <= 0 || Bytes % RowSize == 0)
        return false;
    for (int Other : RowSizes)
        if (Other != RowSize && Bytes % Other == 0)
            return true;
    return false;
}

} // namespace

QString QKProtocolFile::FileName(const QString& LogFolder, const QString& DeviceName, quint16 IdentNo)
{
    if (LogFolder.isEmpty())
        return {};
    return LogFolder + DeviceName + '_' + QString::number(IdentNo) + Ext;
}

QString QKProtocolFile::MemoryFileName(const QString& LogFolder, const QString& DeviceName, quint16 IdentNo,
                                       quint16 CompType, quint16 FirstType)
{
    const QString Name = FileName(LogFolder, DeviceName, IdentNo);
    if (Name.isEmpty() || CompType == FirstType)
        return Name;
    return Name.chopped(int(qstrlen(Ext))) + '_' + QString::number(CompType) + Ext;
}

bool QKProtocolFile::IsProtocolFileExt(const QString& Ext)
{
    return Ext.compare(QLatin1String(QKProtocolFile::Ext), Qt::CaseInsensitive) == 0;
}

quint16 QKProtocolFile::MemoryOfFile(const QString& FileName, const QList<quint16>& Memories,
                                     const QByteArray& CurrentConfig)
{
    const QString Base = QFileInfo(FileName).completeBaseName();
    quint16 Fitting = 0;
    for (quint16 T : Memories) {
        const int RowSize = StoredRowSize(T);
        if (RowSize == 0 || !Load(FileName, RowSize, CurrentConfig).Sound)
            continue;
        if (Base.endsWith('_' + QString::number(T)))
            return T;
        if (Fitting == 0)
            Fitting = T;
    }
    if (Fitting != 0)
        return Fitting;
    return Memories.isEmpty() ? 0 : Memories.first();
}

QByteArray QKProtocolFile::Header(const TProtocolFileIdentity& Id)
{
    QByteArray H;
    H.append(char(1));
    H.append(char(12));
    H.append(DateTimeToBcd7(0));
    H.append(WordToBE(Id.DeviceType));
    H.append(WordToBE(Id.IdentNo));
    H.append(char(Id.SimulatorActive ? 1 : 0));
    return H;
}

TProtocolFileContents QKProtocolFile::Parse(const QByteArray& Data, int RowSize,
                                            const QByteArray& CurrentConfig)
{
    TProtocolFileContents C;
    C.Exists = true;
    if (Data.size() < HeaderSize || quint8(Data[0]) != 1 || quint8(Data[1]) != 12) {
        C.Message = "The protocol file has no protocol header; it is left unchanged.";
        return C;
    }
    if (RowSize <= 0)
        return C;
    // A row may begin with a byte that looks like a configuration record, so
    // the walk can run into the rows: the device's own configuration decides
    // when the file starts with it, else the last boundary that leaves whole
    // rows.
    qsizetype RowsAt = -1;
    const bool OwnConfig =
        !CurrentConfig.isEmpty() && Data.mid(HeaderSize, CurrentConfig.size()) == CurrentConfig;
    const qsizetype ConfigEnd = HeaderSize + CurrentConfig.size();
    const QList<qsizetype> Ends = ConfigBoundaries(Data);
    if (OwnConfig) {
        // The file's own configuration says where the rows begin: no guessing.
        if ((Data.size() - ConfigEnd) % RowSize == 0)
            RowsAt = ConfigEnd;
    } else {
        // A saved file holds at least one row; a walk that ran through all
        // the rows to the end is the last choice.
        for (qsizetype i = Ends.size() - 1; RowsAt < 0 && i >= 0; --i)
            if (Data.size() > Ends[i] && (Data.size() - Ends[i]) % RowSize == 0)
                RowsAt = Ends[i];
        if (RowsAt < 0 && Ends.last() == Data.size())
            RowsAt = Ends.last();
    }
    if (RowsAt < 0) {
        // Never rewrite what cannot be placed.
        RowsAt = OwnConfig ? ConfigEnd : Ends.last();
        if (HoldsOtherRows(Data.size() - RowsAt, RowSize)) {
            C.Head = Data.left(RowsAt);
            C.Message = "The protocol file holds the records of another protocol memory; they are not "
                        "listed and the file is left unchanged.";
            return C;
        }
        // Keep what can be read.
        C.Message = "The protocol file ends with a part of a record; it is shown as far as it can be read "
                    "and left unchanged.";
    } else {
        C.Sound = true;
    }
    C.Head = Data.left(RowsAt);
    for (qsizetype P = RowsAt; P + RowSize <= Data.size(); P += RowSize)
        C.Rows.append(Data.mid(P, RowSize));
    return C;
}

TProtocolFileContents QKProtocolFile::Load(const QString& FileName, int RowSize,
                                           const QByteArray& CurrentConfig)
{
    TProtocolFileContents C;
    if (FileName.isEmpty() || !QFile::exists(FileName))
        return C;
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) {
        C.Exists = true;
        C.Message = "Cannot read the protocol file " + FileName + ": " + F.errorString();
        return C;
    }
    return Parse(F.readAll(), RowSize, CurrentConfig);
}

QByteArray QKProtocolFile::Compose(const QByteArray& Head, const QList<QByteArray>& Rows)
{
    QByteArray D = Head;
    for (const QByteArray& R : Rows)
        D.append(R);
    return D;
}

QString QKProtocolFile::Save(const QString& FileName, const QByteArray& Data)
{
    // The log folder of a connection is made with its first log.
    QDir().mkpath(QFileInfo(FileName).path());
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly) || F.write(Data) != Data.size() || !F.commit())
        return "Cannot write the protocol file " + FileName + ": " + F.errorString();
    return {};
}
