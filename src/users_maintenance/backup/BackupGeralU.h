#pragma once

#include "Services.h"
#include "TFormU.h"

#include <QString>
#include <QStringList>

class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

// "Gerar e Restaurar Backups": a backup of the database through the server's services into the backup
// folder, and a restore of such a file over the database, each after a dated copy of the database file.
// Opened by hand, before update scripts (Backup_Automatico) and at the weekly close (Rotina_Selecionada
// "S"); the two automatic ways run one backup by themselves and close.
class TFBackupGeral : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Backup_Automatico MEMBER Backup_Automatico)
    Q_PROPERTY(bool Backup_Realizado READ Backup_Realizado)
    Q_PROPERTY(QString Falha_Rotinas READ Falha_Rotinas)
public:
    TFBackupGeral();

    bool Backup_Automatico = false;
    // True once the file copy and the backup of the last run both worked.
    bool Backup_Realizado() const { return realizado_; }
    // The weekly run shows no error of its own: the steps that failed, each with its error, are left
    // here for the main window to tell. Empty when both worked.
    QString Falha_Rotinas() const { return falhas_.join("\r\r"); }

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* pnl_backup;
    QPlainTextEdit* log_back;
    QFrame* Panel2;
    QPushButton* ExecBack;
    QPushButton* btn_copiabanco;
    QWidget* TabSheet2;
    QLabel* pnl_rest;
    QPushButton* BitBtn1;
    QPlainTextEdit* log_rest;
    // While a restore runs: how far it has come, and its cancel (until the database is to be replaced).
    QProgressBar* Progresso;
    QPushButton* Cancelar;
    QPushButton* Restaura;
    QLabel* StatusBar1;

    // The database path as the server sees it: PATH without a leading "host:" when an absolute path
    // follows ("/..." or "X:\...").
    static QString Caminho_No_Servidor(const QString& path);
    // The server's name as shown: "Localhost" when SERVIDOR is missing, "localhost" when blank.
    static QString Nome_Servidor(const QString& servidor);
    // The folder backups go to: BACKUP, or the database's own folder when BACKUP is empty.
    static QString Pasta_Backup(const QString& backup, const QString& database);

    QString Caminho_Base; // database path the services use
    QString Servidor;     // server name shown
    // The file "Procurar ..." chose.
    QString Arquivo_Restaurar;

    void ExecBackClick();
    void BitBtn1Click();
    void RestauraClick();
    void btn_copiabancoClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // The file copy; false when it could not be made (told in the manual ways).
    bool Copia(bool avisa);
    db::Services servicos() const;
    QString Arquivo_Backup(const QString& prefixo) const;
    void Executa_Automatico();
    bool Ha_Outros_Usuarios();
    // The window while a restore runs: nothing but Cancelar acts.
    void Em_Restauracao(bool sim);

    QString servidorServicos_; // empty: the engine of this program
    bool realizado_ = false;
    QStringList falhas_;
    bool copiaFeita_ = true;
    bool timerAtivo_ = false;             // the timer list when the window was shown
    db::Services* restaurando_ = nullptr; // the restore under way
};
