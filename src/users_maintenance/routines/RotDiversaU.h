#pragma once

#include "RelModeloU.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

// "Rotinas Diversas": four repair routines, each in its box with its "OK" button, and the order part
// lines' dates. Opened by hand it checks the screen rights; opened by the main window with
// Rotina_Selecionada "S" (stock recompute) or "TBL_PECA" (part dates) it runs that routine at its
// first showing, without questions, and closes. Rotinas_Ok tells whether the last routine ended
// without error; the weekly run shows no error of its own and leaves it in Falha_Rotinas for the main
// window to tell.
class TFRotDiversa : public TFRelModelo {
    Q_OBJECT
    Q_PROPERTY(bool Rotinas_Ok READ Rotinas_Ok)
    Q_PROPERTY(QString Falha_Rotinas READ Falha_Rotinas)
public:
    TFRotDiversa();
    static constexpr int kScreen = 73;

    QFrame* Panel3;
    QGroupBox* gbCheques;
    QPushButton* SpeedButton4;
    QGroupBox* gbSaldo;
    QLineEdit* edBanco;
    QToolButton* sbBanco;
    QSpinBox* ceBanco; // the chosen account's key, hidden
    QPushButton* SpeedButton3;
    QGroupBox* gbOrigens;
    QPushButton* SpeedButton1;
    QGroupBox* gbEstoque;
    QPushButton* SpeedButton2;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar_peca;
    QPushButton* btn_peca;

    bool Rotinas_Ok() const { return ok_; }
    // The step of the weekly run that failed, with its error; empty when it worked.
    QString Falha_Rotinas() const { return falha_; }

    void SpeedButton4Click(); // cheques
    void sbBancoClick();      // account search
    void ceBancoChange();
    void SpeedButton3Click(); // balance
    void SpeedButton1Click(); // movement origins
    void SpeedButton2Click(); // stock
    void btn_pecaClick();     // part dates

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    bool automatico() const;
    // The modify right a routine run from the window needs; told when refused.
    // Runs a routine with the timer list off, telling `pronto` after its commit.
    void executa(const std::function<void()>& rotina, const QString& pronto);
    void Executa_Automatico();

    bool ok_ = false;
    QString falha_;
    bool primeiraVez_ = true;
    QString modo_;
};
