/*
 * Words and counts the outcome of a migration. The methods for a move, a relink, a kept file and a
 * failure raise their counter and hand a finished line to Add, which stores it and passes it on;
 * Summary turns the counters into one closing sentence.
 */
#include "QKMigrationReport.h"

namespace {

QString Files(int N)
{
    return QString::number(N) + (N == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

} // namespace

void TQKMigrationReport::Add(const QString& Line)
{
    // Stored before the callback runs, so a listener that looks at Lines already finds the new
    // line there.
    Lines << Line;
    if (OnLine)
        OnLine(Line);
}

void TQKMigrationReport::Moved(const QString& From, const QString& To, int Files)
{
    MovedFiles += Files;
    // The parameter Files hides the helper of that name, hence ::Files. One file gets no count;
    // three files add " (3 files)".
    Add(QStringLiteral("moved   ") + From + QStringLiteral(" -> ") + To +
        (Files == 1 ? QString() : QStringLiteral(" (") + ::Files(Files) + QStringLiteral(")")));
}

void TQKMigrationReport::Relinked(const QString& From, const QString& To, const QString& Target)
{
    ++MovedFiles;
    Add(QStringLiteral("moved   ") + From + QStringLiteral(" -> ") + To +
        QStringLiteral(" (the link now points to ") + Target + QStringLiteral(", where its target moved)"));
}

void TQKMigrationReport::Kept(const QString& Existing, const QString& LeftBehind)
{
    ++KeptFiles;
    Add(QStringLiteral("kept    ") + Existing + QStringLiteral(" (the old ") + LeftBehind +
        QStringLiteral(" stays where it is)"));
}

void TQKMigrationReport::Failed(const QString& Path, const QString& Why)
{
    ++Failures;
    Add(QStringLiteral("FAILED  ") + Path + QStringLiteral(": ") + Why);
}

void TQKMigrationReport::Note(const QString& Text)
{
    // Raises no counter, so a note leaves the summary unchanged.
    Add(Text);
}

QString TQKMigrationReport::Summary() const
{
    return QStringLiteral("Summary: ") + Files(MovedFiles) + QStringLiteral(" moved, ") + Files(KeptFiles) +
           QStringLiteral(" left behind because the data folder has them, ") + QString::number(Failures) +
           QString::fromLatin1(Failures == 1 ? " failure" : " failures") + QStringLiteral(".");
}
