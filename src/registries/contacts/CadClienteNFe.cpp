/*
 * Builds the tab with the destination address used for the NF-e and keeps its municipality, state
 * and country in step. The municipality lookup stores a code in qryTabela; showMunicipality turns
 * that code into the state shown beside it, and municipalityChosen also sets the country when the
 * user picks a new one. The editor calls showMunicipality as well, whenever a record is shown or
 * the code changes.
 */
#include "CadClienteNFe.h"

#include "BuscaMunicipio.h"
#include "CadClienteU.h"
#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "LookupFieldU.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

CadClienteNFe::CadClienteNFe(TFCadCliente* e) : editor_(e) {
    e->PageControl1->addTab(this, "Inf. NFe");
    auto* l = new QVBoxLayout(this);
    auto* g = new QGroupBox("Endereço Destino", this);
    l->addWidget(g);
    FieldGrid grid(g, &e->qryTabela);
    e->edCepDest = grid.field<ui::DbMaskEdit>("CEP", "ENDDEST_CEP_E13");
    // The 0 in the mask leaves the hyphen out of the stored value, unlike the masks of the address
    // tab; btCopiaEnderecoClick strips it for the same reason.
    e->edCepDest->setEditMask("99999-999;0;_");
    e->edLogradouroDest = TFCadCliente::upper(grid.field("End. Logradouro", "ENDDEST_LOGRADOURO_E06"));
    TFCadCliente::upper(grid.field("Número", "ENDDEST_NUMERO_E07"));
    TFCadCliente::upper(grid.beside("Complemento", "ENDDEST_COMPLEMENTO_E08"));
    e->edBairroDest = TFCadCliente::upper(grid.field("Bairro", "ENDDEST_BAIRRO_E09"));
    e->cbPais = grid.field<ui::DbLookupCombo>("País", "ENDDEST_CODPAIS_E14");
    // The list is still closed at this point; the editor opens qryPais in FormShow.
    e->cbPais->setListSource(&e->qryPais, "CODIGO_PAIS", "PAIS");
    e->lkMunicipio = grid.add(TFCadCliente::kMunicipio, new TLookupField(g));
    // Abroad ("EXTERIOR") is a municipality a contact may have.
    BuscaMunicipio busca{"lkMunicipio", "ENDDEST_CODMUNICIPIO_E10", TFCadCliente::kMunicipio, false};
    busca.aviso = " não encontrado(a)! clique no botão filtro (seta para baixo) ao lado do campo ";
    // The state box is not bound to a field, so it has to be emptied along with the lookup.
    busca.limpa = [e] { e->edUFMunicipio->clear(); };
    busca.configura(e->lkMunicipio, &e->qryTabela);
    connect(e->lkMunicipio, &TLookupField::chaveAlterada, e,
            [e, this](const QVariant& key) { e->runGuarded([this, key] { municipalityChosen(key); }); });
    // Shows the same field the lookup writes, locked so that the code changes only through the
    // lookup.
    e->edCodMunicipio = grid.beside("Cod. Municipio", "ENDDEST_CODMUNICIPIO_E10");
    e->edCodMunicipio->link().setReadOnly(true);
    e->edUFMunicipio = caixaInformativa(grid, "UF", "edUFMunicipio", true);
    auto* nota =
        grid.add("", new QLabel("Para operações com o exterior informar \"EXTERIOR\" no campo Município "
                                "e informar o país no campo \"País\""));
    nota->setWordWrap(true);
    auto* g2 = new QGroupBox("Informações Adicionais", this);
    l->addWidget(g2);
    FieldGrid grid2(g2, &e->qryTabela);
    e->edSuframa = grid2.field("Inscrição na SUFRAMA", "INSCRICAO_SUFRAMA_E18");
    auto* info =
        grid2.add("", new QLabel("A inscrição na SUFRAMA é obrigatória nas operações com as áreas com "
                                 "benefícios de incentivos fiscais da Zona Franca de Manaus e das "
                                 "Áreas de Livre Comércio."));
    info->setWordWrap(true);
    l->addStretch();
}

void CadClienteNFe::showMunicipality() {
    TFCadCliente* e = editor_;
    const QVariant key = e->qryTabela.Active() ? e->field("ENDDEST_CODMUNICIPIO_E10").Value() : QVariant();
    // Cleared before the test, so a contact without a municipality does not keep the state of the
    // previous one.
    e->edUFMunicipio->clear();
    if (TFCadCliente::isEmptyKey(key)) return;
    e->edUFMunicipio->setText(Busca_Descricao("TBL_NF_MUNICIPIO_IBGE", "SIGLA_UF", "MUNICIPIO", key));
}

void CadClienteNFe::municipalityChosen(const QVariant& key) {
    showMunicipality();
    // Outside edit mode the key belongs to a record that is only being viewed, so the country must
    // not be written.
    if (TFCadCliente::isEmptyKey(key) || !editor_->isEditing()) return;
    // Abroad keeps the country the user chose; any municipality of ours is in Brazil.
    if (Busca_Descricao("TBL_NF_MUNICIPIO_IBGE", "MUNICIPIO_NOME", "MUNICIPIO", key) != "EXTERIOR")
        editor_->field("ENDDEST_CODPAIS_E14").setValue("1058");
}
