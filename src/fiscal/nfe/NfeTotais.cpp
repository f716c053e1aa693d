/*
 * Shows the note's totals in locked inputs and four running sums that are no columns of the note.
 * The totals follow the query through their binding, but the sums are plain text: mostraParciais()
 * must be called whenever the note or its amounts change. The ISSQN totals go on a separate page,
 * built by a static method that needs no NfeTotais object.
 */
#include "NfeTotais.h"

#include "Money.h"
#include "NfeCampos.h"
#include "Query.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Thirteen entries at five to a row fill grid rows 0 to 5. The partial sums start at row 6, so a
// sixteenth entry would run into them.
const NfeValor kNfeTotais[] = {{"VBC_ICMS_W03", "BC do ICMS"},
                               {"VICMS_W04", "Vl. Total do ICMS"},
                               {"VBCST_ICMS_W05", "BC do ICMS ST"},
                               {"VST_ICMS_W06", "Vl. Total do ICMS ST"},
                               {"VPROD_W07", "Vl. Total produtos S/Desc."},
                               {"VFRETE_W08", "Vl. Total do Frete"},
                               {"VSEG_W09", "Vl. Total do Seguro"},
                               {"VDESC_W10", "Vl. Total do Desconto"},
                               {"VII_W11", "Vl. Total do II"},
                               {"VIPI_W12", "Vl. Total do IPI"},
                               {"VPIS_PROD_W13", "Vl. do PIS"},
                               {"VCOFINS_PROD_W14", "Vl. do COFINS"},
                               {"VOUTRO_W15", "Vl. Outras Desp. acessórias"}};
const NfeValor kNfeTotaisIss[] = {{"VSERV_W18", "Vl. Total dos Serviços"},
                                  {"VBC_ISS_W19", "BC do ISS"},
                                  {"VISS_W20", "Vl. Total do ISS"},
                                  {"VPIS_SERV_W21", "Vl. do PIS (Serviços)"},
                                  {"VCONFINS_SERV_W22", "Vl. do COFINS (Serviços)"}};

} // namespace

NfeTotais::NfeTotais(QTabWidget* abas, db::Query& nota) : nota_(nota) {
    setObjectName("tsTotais");
    abas->addTab(this, "Valores Totais");
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(2);
    // The returned list is dropped: the inputs belong to the page and are never reached by pointer
    // here.
    NfeCampos(nota).valores(g, this, kNfeTotais, 5, true);
    const struct {
        // Address of the member to fill, so that one loop can create all four boxes.
        QLineEdit** e;
        const char* nome;
        const char* texto;
    } parciais[] = {{&edParcialDesc, "CVL_TOTAL_PRODCOM_DESC", "Vl. Parcial C/Desc."},
                    {&edParcialFrete, "CVL_TOTAL_PRODCOM_FRETE", "Vl. Parcial C/Frete"},
                    {&edParcialSeguro, "CVL_TOTAL_PRODCOM_SEGURO", "Vl. Parcial C/Seguro"},
                    {&edParcialOutras, "CVL_TOTAL_PRODCOM_OUTRASDESP", "Vl. Parcial C/Outras Desp."}};
    for (int p = 0; p < 4; ++p) {
        NfeCampos::rotulo(g, this, QString::fromUtf8(parciais[p].texto), 6, p);
        *parciais[p].e = NfeCampos::nome(this, parciais[p].nome);
        (*parciais[p].e)->setAlignment(Qt::AlignRight);
        g->addWidget(*parciais[p].e, 7, p);
    }
    g->setRowStretch(8, 1);
}

// The page is owned by `abas`; the caller gets the pointer to find it again. Its five inputs take
// rows 0 and 1, so row 2 stretches.
QWidget* NfeTotais::paginaIss(QTabWidget* abas, db::Query& nota) {
    auto* pagina = new QWidget;
    pagina->setObjectName("TabSheet2");
    abas->addTab(pagina, "Gr. de Vl. Totais ref. ao ISSQN");
    auto* g = new QGridLayout(pagina);
    NfeCampos(nota).valores(g, pagina, kNfeTotaisIss, 5, true);
    g->setRowStretch(2, 1);
    // The tab can be hidden only once addTab has given it an index. The page stays in `abas` with
    // its inputs bound.
    abas->setTabVisible(abas->indexOf(pagina), false);
    return pagina;
}

// Each box shows the sum of the one before plus one more amount. With products 1000, discount 100,
// freight 50, insurance 20 and other expenses 30, the boxes read 900, 950, 970 and 1000. Without a
// note it clears them and returns before touching the query's fields.
void NfeTotais::mostraParciais(bool temNota) {
    QLineEdit* edits[] = {edParcialDesc, edParcialFrete, edParcialSeguro, edParcialOutras};
    if (!temNota) {
        for (QLineEdit* e : edits)
            e->clear();
        return;
    }
    // Goes through dinheiro() so that an amount not filled in counts as zero in the sum.
    auto valor = [this](const char* campo) { return NfeCampos::dinheiro(nota_.FieldByName(campo)); };
    db::Money parcial = valor("VPROD_W07") - valor("VDESC_W10");
    // Runs parallel to `edits`: the first box adds nothing, as it shows products less discount.
    const char* somas[] = {nullptr, "VFRETE_W08", "VSEG_W09", "VOUTRO_W15"};
    for (int i = 0; i < 4; ++i) {
        if (somas[i]) parcial += valor(somas[i]);
        edits[i]->setText(parcial.toString(2));
    }
}
