// UpdateVelmora3: run once after installation, moves the data of older
// installations into the data folder Velmora3 uses.

#include "QKMigration.h"
#include "QKMigrationPlacesFinder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Exit statuses beside 0. They are promised in the help text below, so the numbers and that text
// must change together.
constexpr int ExitFailures = 1;
constexpr int ExitRefused = 2;

void PrintLine(const QString& Line, FILE* To = stdout)
{
    std::fprintf(To, "%s\n", qPrintable(Line));
    // Flushed line by line: stdout is usually block-buffered when it goes to a pipe or file, and
    // the lines would then appear late.
    std::fflush(To);
}

QString Description(const TQKMigrationPlaces& P)
{
    return QStringLiteral(
               "Moves the data of older Velmora3 installations (the \"Logfiles\" and \"Simulations\" "
               "folders,\n"
               "the report and text templates and the settings file \"Velmora3.INI\") into the data folder\n"
               "that Velmora3 uses, and removes the desktop entry an older installation left. Run it once\n"
               "after installing. A file the data folder already has is never replaced: the old copy\n"
               "stays where it is and is reported. Each move is printed, then a summary; the exit status\n"
               "is 0 when everything could be moved or kept, 1 when something failed, 2 when nothing\n"
               "was tried (a folder given that does not exist or is not a folder, or a path that is not\n"
               "absolute).\n\n"
               "Data folder (named by \"Data.txt\" beside this program): ") +
           P.DataFolder + QStringLiteral("\nOld places: ") + P.OldFolders.join(QStringLiteral(", ")) +
           QStringLiteral(", and the folder given below\nOld desktop entry: ") + P.OldDesktopEntry;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("UpdateVelmora3"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const QString ExeFolder = QCoreApplication::applicationDirPath();
    // Both macros must be string literals, since they are joined to others at compile time.
    // cleanPath then resolves any ".." in the joined path.
    const QString ShippedData = QDir::cleanPath(ExeFolder + QStringLiteral("/" VELMORA_SHIPPED_DATA));

    QCommandLineParser Parser;
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("An old data folder to move in as well, for example one "
                                                "copied from a Windows installation (absolute path)."),
                                 QStringLiteral("[folder]"));
    // The help text names the real places, so they are looked up once before parsing, with no
    // extra folder yet. This has to come before process(), which prints the help and exits when
    // --help is given.
    Parser.setApplicationDescription(Description(FindMigrationPlaces(ExeFolder, ShippedData, QString())));
    Parser.process(App);
    const QStringList Args = Parser.positionalArguments();
    if (Args.size() > 1) {
        PrintLine(QStringLiteral("Give at most one old folder; see --help."), stderr);
        return ExitRefused;
    }
    // Looked up again, now with the folder from the command line if there is one.
    const TQKMigrationPlaces Places =
        FindMigrationPlaces(ExeFolder, ShippedData, Args.isEmpty() ? QString() : Args.first());
    QString Error = CheckPlaces(Places);
    // The named folder is checked only if the places passed, so the first error found is the one
    // printed.
    if (Error.isEmpty() && !Args.isEmpty())
        Error = CheckNamedFolder(Args.first());
    // Both checks end here, before the migration starts; that is what makes "nothing was moved"
    // and status 2 true.
    if (!Error.isEmpty()) {
        PrintLine(Error + QStringLiteral("; nothing was moved."), stderr);
        return ExitRefused;
    }
    TQKFileOps Ops;
    TQKMigrationReport Report;
    // Must be set before the migration, or the lines would only collect in Report.Lines. The
    // lambda is needed because PrintLine has a second parameter, and a default argument is lost
    // when a function is stored in a std::function.
    Report.OnLine = [](const QString& Line) { PrintLine(Line); };
    MigrateDataFolders(Places, Ops, Report);
    PrintLine(Report.Summary());
    // Files that were kept do not count as failures. The number of failures is reduced to 1, as an
    // exit status has little room for a count.
    return Report.Failures ? ExitFailures : 0;
}
