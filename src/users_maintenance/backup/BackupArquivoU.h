#pragma once

#include "ArquivoBackupU.h"
#include "TFormU.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Geração / Restauração de Backup": archives the database file into a ".bkp" archive, in one file
// or in volumes of 1,400,000 bytes, and restores such an archive into another folder or over the
// stored paths. The connection is closed only around each operation.
class TFBackup : public TForm {
    Q_OBJECT
public:
    TFBackup();

    static constexpr qint64 kVolumeDisquete = 1400000;

    QLineEdit* edTitulo;
    QButtonGroup* rgCompressao; // ids 0 "Padrão", 1 "Otimizada", 2 "Máxima", 3 "Não Gera"
    QCheckBox* cbDisquete;
    QPushButton* SpeedButton1; // "Gerar arquivo"
    QLineEdit* EndArquivo;
    QToolButton* btEndArquivo;
    QLineEdit* edTitulo1;
    QPlainTextEdit* meComentario;
    QRadioButton* RadioButton1; // "Outro Local (Recomendado)"
    QRadioButton* opLocalOrig;  // "Local de Origem (Sobrescrevendo)"
    QLineEdit* Diretorio;
    QPushButton* SpeedButton2; // "Restaurar"
    QProgressBar* Gauge;

    TArquivoBackup Backup;

    // The local path of the database file; empty when the database is not a file of this machine.
    static QString Caminho_Banco_Local();
    // The folder is the one that holds the database file.
    static bool Pasta_Do_Banco(const QString& pasta);
    static TNivelCompressao Nivel(int choice);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void EndArquivoAfterDialog();

protected:
    void FormShow() override;
    // Never closed while an archive or a restore runs.
    bool FormCloseQuery() override { return !Backup.Busy(); }
    void FormClose() override;

private:
    void escolheArquivo();
    void BackupProgress(int percent);
    bool Outros_Usuarios();

    bool timerAtivo_ = false;
};
