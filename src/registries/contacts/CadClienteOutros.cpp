/*
 * Builds the tab with the personal details of a contact and of the spouse, bound straight to
 * qryTabela.
 */
#include "CadClienteOutros.h"

#include "CadClienteU.h"
#include "ContatoInputsU.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "RotinasU.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

CadClienteOutros::CadClienteOutros(TFCadCliente* e) {
    e->PageControl1->addTab(this, "Outros (Pessoa Física)");
    auto* l = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    l->addWidget(top);
    FieldGrid grid(top, &e->qryTabela);
    auto* ec = grid.field<ui::DbComboBox>("Estado Civil", "ESTADOCIVIL");
    // The stored value is the text itself, so rewording a choice would leave older records with a
    // value that is not in the list.
    ec->setChoices({"SOLTEIRO(A)", "CASADO(A)", "DIVORCIADO(A)", "VIUVO(A)"});
    TFCadCliente::upper(grid.field("Nacionalidade", "NACIONALIDADE"));
    TFCadCliente::upper(grid.field("Profissão", "PROFISSAO"));
    TFCadCliente::upper(grid.field("Naturalidade", "NATURALIDADE"));
    auto* g = new QGroupBox("Dados do Conjuge", this);
    l->addWidget(g);
    FieldGrid gc(g, &e->qryTabela);
    // Kept in the editor because qryTabelaBeforePost checks this number too and moves to this tab
    // if it is refused.
    e->edCPFConjuge = gc.add("CPF", new DbCheckedEdit(Valida_CPF, "CPF inválido!"));
    e->edCPFConjuge->setObjectName("CPF_CONJUGE");
    e->edCPFConjuge->bind(&e->qryTabela, "CPF_CONJUGE");
    e->edCPFConjuge->setEditMask("999.999.999-99;1;_");
    e->edNomeConjuge = TFCadCliente::upper(gc.field("Nome", "NOME_CONJUGE"));
    gc.field("RG", "RG_CONJUGE");
    l->addStretch();
}
