/*
 * Writes a list of lines to a text file in one step and proposes a name for it.
 */
#include "files/QKTextListFile.h"

#include <QSaveFile>

bool SaveLinesToTextFile(const QStringList& Lines, const QString& FileName)
{
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    // The text is collected first so that one size check covers the whole write; returning before
    // commit() leaves an old file untouched. Characters outside Latin-1 cannot be kept.
    QByteArray Text;
    for (const QString& L : Lines)
        Text += L.toLatin1() + "\r\n";
    if (F.write(Text) != Text.size())
        return false;
    return F.commit();
}

QString ProposedListFileName(const QString& LogFileName, const QString& DeviceName, quint16 IdentNo,
                             TDateTime Now)
{
    if (!LogFileName.isEmpty())
        return LogFileName + QStringLiteral(".txt");
    return DeviceName + QLatin1Char('_') + QString::number(IdentNo) + QLatin1Char('_') +
           FormatDateTime(QStringLiteral("yyyy-mm-dd_hh-nn-ss"), Now);
}
