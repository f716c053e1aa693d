#pragma once

#include "CadModeloU.h"
#include "NcmEstados.h"
#include "Query.h"
#include "UpdateSql.h"

class GradeDigitavel;
class QPushButton;
class QLabel;

// An NCM/SH code with its chapter and its rows per state: the ICMS groups, ST margin and rate that the
// NF-e items to each state take. The rows come with the first save; every save adds the ones missing.
class TFCadClassif_Fiscal : public TFCadModelo {
    Q_OBJECT
public:
    TFCadClassif_Fiscal();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edCl_Fisc;
    ui::DbEdit* edDescricao;
    ui::DbLookupCombo* cbCapitulo;
    QWidget* pnEstados;
    QLabel* lbObs;
    QPushButton* btPadrao; // "Inserir Padrão do primeiro item"
    // The state rows, typed and picked in their cells ("S.T.?" and the groups from lists).
    GradeDigitavel* GridEstados;

    db::Query qryCapitulo;
    db::Query qryGruposE; // groups of kind "E"
    db::Query qryGruposD; // groups of kind "D"
    db::Query qryEstados;
    db::UpdateSql upEstados;

    // The first row's settings on every row.
    void btPadraoClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaAfterInsert() override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leEstados();
    void codigoMostrado();
    void escolheNaLinha(const QString& campo, const QVariant& valor);
    // A list of groups as the cells offer it: no group first, then each description with its key.
    static QList<std::pair<QString, QVariant>> grupos(db::Query& lista);
    void qryEstadosBeforePost();
    ncm::LinhaEstado linhaAtual();
    QVariant codigoMostrado_;
    bool copiandoPadrao_ = false; // the first row's copy commits once, at its end
    QString codigoAvisado_;       // the code text the user was last told is refused
};
