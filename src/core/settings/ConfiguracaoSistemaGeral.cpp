/*
 * Creates the general page's inputs and hands them to the editor through its members; no value is
 * read or written here. Some inputs are created but hidden, so the editor's pointers to them are
 * valid even though the user never sees them.
 */
#include "ConfiguracaoSistemaGeral.h"

#include "ConfiguracaoSistemaCampos.h"
#include "ConfiguracaoSistemaU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace configuracao_sistema;

ConfiguracaoSistemaGeral::ConfiguracaoSistemaGeral(TFConfiguracao* e) {
    auto* form = new QFormLayout(this);
    e->edBD = new QLineEdit;
    // Shown for information only; the user can't change it.
    e->edBD->setEnabled(false);
    form->addRow("Banco de Dados:", e->edBD);
    e->edServ = new QLineEdit;
    form->addRow("Servidor (IP):", e->edServ);
    e->edServ->hide();
    // The form layout keeps a row's label as a separate widget, so hiding the input alone would
    // leave its caption behind.
    form->labelForField(e->edServ)->hide();
    e->edBackup = upperCaseEdit();
    form->addRow("Endereço para Salvar Backup:", e->edBackup);
    e->edLoginInicial = upperCaseEdit();
    form->addRow("Login Inicial:", e->edLoginInicial);
    form->addRow(new QLabel("Login inicial que deseja.\nQuando abrir o sistema será mostrado o login acima "
                            "informado."));

    // Kept and written, never shown.
    auto* ocultos = new QWidget;
    auto* hidden = new QFormLayout(ocultos);
    // Editable, with an empty third entry, so the box can also hold a blank or a text outside the
    // list.
    e->cbLogin = choices({"Sim", "Não", ""}, true);
    hidden->addRow("Login:", e->cbLogin);
    e->rgAlternarCampo = new RadioChoice(" Alternar de Campo com: ", {"Enter", "Tab"});
    hidden->addRow(e->rgAlternarCampo);
    e->cbConf_Fechamento = new QCheckBox("Confirmar Fechamento do Sistema.");
    hidden->addRow(e->cbConf_Fechamento);
    e->cbPapel = choices({"Carta (216 x 279 mm)", "A4 (210 x 297 mm)", "Ofício (216 x 356 mm)"});
    hidden->addRow("Papel padrão:", e->cbPapel);
    e->cbNegrito = choices(simNao());
    hidden->addRow("Orçamento Negrito?", e->cbNegrito);
    e->edNumLinhas = numberEdit(false, "Num. Linhas por Pág.");
    hidden->addRow("Num. Linhas por Pág.", e->edNumLinhas);
    e->cpimptermica = choices({"76 mm", "80 mm", "82,5 mm"});
    hidden->addRow("Impressora Térmica não fiscal", e->cpimptermica);
    e->cbimpmatricial = choices({"76 mm", "89 mm"});
    hidden->addRow("Impressora Matricial não fiscal", e->cbimpmatricial);
    // Adding the container to the form gives it a parent, so it is destroyed with the page. Hiding
    // it hides everything inside, whatever the state of the single inputs.
    form->addRow(ocultos);
    ocultos->hide();
}
