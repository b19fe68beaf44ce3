#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setOrganizationName(QStringLiteral("Quendra"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Quendra"));
    w.show();
    return app.exec();
}
