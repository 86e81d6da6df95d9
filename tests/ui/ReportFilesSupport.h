#pragma once
// What the print tests through the main window share: a data folder copied
// from the shipped one, and the text of a saved PDF (pdftotext).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline void CopyFolder(const QString& From, const QString& To)
{
    QDir().mkpath(To);
    for (QDirIterator It(From, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         It.hasNext();) {
        const QString F = It.next();
        const QString Target = To + F.mid(From.size());
        QDir().mkpath(QFileInfo(Target).path());
        QFile::copy(F, Target);
    }
}

inline QString PdfText(const QString& Pdf)
{
    QProcess P;
    P.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", Pdf, "-"});
    P.waitForFinished(30000);
    return QString::fromUtf8(P.readAllStandardOutput());
}
