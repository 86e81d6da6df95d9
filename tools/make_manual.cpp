// Writes the operator's manual as a PDF from its Markdown source, with the
// program's own Qt (run on the offscreen platform while building).

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication App(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual SOURCE.md OUTPUT.pdf\n");
        return 2;
    }
    const QString Source = QString::fromLocal8Bit(argv[1]);
    const QString Output = QString::fromLocal8Bit(argv[2]);
    QFile In(Source);
    if (!In.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", qPrintable(Source));
        return 1;
    }
    QTextDocument Doc;
    QFont Body(QStringLiteral("DejaVu Sans"));
    Body.setPointSizeF(10);
    // No ligatures: the text stays searchable as it is written.
    Body.setStyleStrategy(QFont::PreferNoShaping);
    Doc.setDefaultFont(Body);
    Doc.setMarkdown(QString::fromUtf8(In.readAll()));

    QFile::remove(Output);
    {
        QPdfWriter Pdf(Output);
        Pdf.setTitle(QStringLiteral("Velmora 3 Operator's Manual"));
        Pdf.setCreator(QStringLiteral("Velmora 3"));
        Pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
        Doc.print(&Pdf);
    }
    if (QFile(Output).size() == 0) {
        std::fprintf(stderr, "make_manual: %s was not written\n", qPrintable(Output));
        return 1;
    }
    return 0;
}
