#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("VELKORA");
    w.setCentralWidget(new QLabel("VELKORA"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
