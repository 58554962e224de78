// Writes the user guide: the README read as Markdown by the toolkit and
// written as a web page, so that the desktop's web browser shows it with
// its headings, lists and pictures (the pictures' paths stay relative:
// they are installed beside it).
// Arguments: the README, the page to write.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: readme_writer README.md OUTPUT.html\n");
        return 2;
    }
    // The document's fonts need the toolkit; no display is used.
    QGuiApplication application(argc, argv);
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "readme_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    // A size that reads well in a web browser (the toolkit's own default
    // is a dialog's).
    QFont font("sans-serif");
    font.setPointSize(11);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(in.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, "Vexlume");
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(document.toHtml().toUtf8()) < 0) {
        std::fprintf(stderr, "readme_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
