#pragma once

#include "TFormU.h"

class QLabel;

// "Sobre o Sistema": the program's name, version and date, the update-script level and the database
// server's version.
class TFSobre : public TForm {
    Q_OBJECT
public:
    TFSobre();

    QLabel* imgFundo; // the picture of the visual scheme, filling the window
    QLabel* lbNomeCurto;
    QLabel* lbNome;
    QLabel* Label8; // the site, clickable
    QLabel* lbVersao;
    QLabel* lbdetversao;
    QLabel* lbScript;
    QLabel* lb_firebird;

    void Label8Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
