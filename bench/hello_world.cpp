// The smallest Qt Widgets program with a main window, a menu and a text: the
// reference for the program's start-up time to first paint.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    QMainWindow Window;
    Window.menuBar()
        ->addMenu(QStringLiteral("&File"))
        ->addAction(QStringLiteral("E&xit"), &App, &QApplication::quit);
    Window.setCentralWidget(new QLabel(QStringLiteral("Hello, world")));
    Window.resize(800, 600);
    Window.show();
    return App.exec();
}
