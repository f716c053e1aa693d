#pragma once

#include <QWidget>

class QLabel;

// The borderless start-up window: product code, version and one of the two pictures of the visual
// scheme chosen in sistema.dll.
class TFSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFSplash(QWidget* parent = nullptr);

    QLabel* Image1;  // picture of scheme "1"
    QLabel* Image2;  // picture of scheme "2"
    QLabel* Label3;  // product code
    QLabel* Label12; // version
    QLabel* Label2;  // "please wait" notice, hidden until the main window shows it

    QString Le_conf_sistema(const QString& section, const QString& key, const QString& defaultValue) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
};
