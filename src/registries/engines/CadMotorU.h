#pragma once

#include "CadModeloU.h"

class QLineEdit;
namespace ui {
class DbGrid;
}

// An engine and its price table of catalogue services.
class TFCadMotor : public TFCadModelo {
    Q_OBJECT
public:
    TFCadMotor();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edCilindro;
    ui::DbEdit* edDiametro;

    db::Query qryServMotor;
    db::UpdateSql upServMotor;
    ui::DbGrid* gridServicos;
    QToolButton* spPrimLinha;
    QToolButton* spAntLinha;
    QToolButton* spProxLinha;
    QToolButton* spUltLinha;
    QToolButton* spIncluirLinha;
    QToolButton* spEditarLinha;
    QToolButton* spExcluirLinha;

    // Import from another engine, while this one has no lines.
    QLineEdit* edMotorImporta;
    QToolButton* sbMotorImporta;
    QToolButton* spImportar;
    QVariant Motor_Importa = 0;

    void spIncluirLinhaClick();
    void spEditarLinhaClick();
    void spExcluirLinhaClick();
    void sbMotorImportaClick();
    void spImportarClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void servMotorBeforePost(db::Query& q);
    void openLinesWhenKeyChanges(bool force = false);
    void lockImport();
    // Shows the line dialog on the line put in insert or edit, then re-reads the lines.
    void editLine();
    qint64 engineKey();

    QVariant linesKey_;
};
