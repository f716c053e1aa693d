/*
 * Builds the IPI tax group window: a description above one box for output and one for input, each
 * with a CST and a rate. The constructor prepares two code lists through the base class, which
 * also opens them on show, and binds all inputs to one row of TBL_NF_GRUPOTRIB_IPI.
 */
#include "CadGrupoTribIpiU.h"

#include "DbEdit.h"
#include "FieldGrid.h"

#include <QGroupBox>
#include <QVBoxLayout>

const EditorSpec& TFCadGrupoTribIpi::Spec() {
    static const EditorSpec spec{
        "Grupo Tributário IPI",
        253,
        "select DESCRICAO, CODIGO, CH_CST_IPI_ENTRADA, CH_CST_IPI_SAIDA, PORC_IPI_ENTRADA, "
        "PORC_IPI_SAIDA from TBL_NF_GRUPOTRIB_IPI\nWhere Codigo = :cod",
        "TBL_NF_GRUPOTRIB_IPI",
        "CODIGO",
        "GEN_COD_NF_GRUPOTRIB_IPI"};
    return spec;
}

TFCadGrupoTribIpi::TFCadGrupoTribIpi() {
    applySpec(Spec());
    // Output and input have separate code sets. The order written here has no effect, because
    // listaCst sorts by the displayed text.
    db::Query* saidas = listaCst("IPI", {"50", "99", "51", "52", "53", "54", "55"});
    db::Query* entradas = listaCst("IPI", {"00", "49", "01", "02", "03", "04", "05"});
    auto* body = new QVBoxLayout(Panel2);
    edDescricao = cabecalho(body);
    auto* saida = new QGroupBox("IPI (SAÍDA)", Panel2);
    body->addWidget(saida);
    FieldGrid s(saida, &qryTabela);
    cbCstSaida = caixaCst(s, "CST IPI - (Saída)", "CH_CST_IPI_SAIDA", saidas);
    edPorcSaida = taxa(s, "% IPI (Saída)", "PORC_IPI_SAIDA");
    auto* entrada = new QGroupBox("IPI (ENTRADA)", Panel2);
    body->addWidget(entrada);
    FieldGrid e(entrada, &qryTabela);
    cbCstEntrada = caixaCst(e, "CST IPI - (Entrada)", "CH_CST_IPI_ENTRADA", entradas);
    edPorcEntrada = taxa(e, "% IPI (Entrada)", "PORC_IPI_ENTRADA");
    body->addStretch(1);
    // All five stay required whatever CST is chosen; no code makes its rate optional here.
    for (const char* c :
         {"DESCRICAO", "CH_CST_IPI_SAIDA", "CH_CST_IPI_ENTRADA", "PORC_IPI_SAIDA", "PORC_IPI_ENTRADA"})
        field(c).Required = true;
}
