/*
 * Builds one tab of yes/no questions for the client editor and one for the order editor, asking
 * which fields must be filled. Two local lambdas do the work: obrig makes a question and page
 * stacks a list of them in a new tab. The editor keeps the pointers and deals with the answers.
 */
#include "ConfiguracaoSistemaObrigatorios.h"

#include "ConfiguracaoSistemaCampos.h"
#include "ConfiguracaoSistemaU.h"

#include <QTabWidget>
#include <QVBoxLayout>

using namespace configuracao_sistema;

ConfiguracaoSistemaObrigatorios::ConfiguracaoSistemaObrigatorios(TFConfiguracao* e) {
    auto* col = new QVBoxLayout(this);
    e->pcObrigatorios = new QTabWidget;
    col->addWidget(e->pcObrigatorios);
    auto page = [&](const QString& caption, const QList<RadioChoice*>& fields) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        for (RadioChoice* f : fields)
            l->addWidget(f);
        l->addStretch();
        e->pcObrigatorios->addTab(w, caption);
    };
    // `genero` is the adjective in the gender of the field's name: "CEP" with "Obrigatório" reads
    // "CEP" - Obrigatório? and "Dt. Nasc" takes "Obrigatória". Index 0 means "Sim".
    auto obrig = [](const QString& campo, const QString& genero) {
        return new RadioChoice(" \"" + campo + "\" - " + genero + "? ", simNao());
    };
    e->rgObrigCli_Fone1 = obrig("Fone 1", "Obrigatório");
    e->rgObrigCli_DtNasc = obrig("Dt. Nasc", "Obrigatória");
    e->rgObrigCli_Fone2 = obrig("Fone 2", "Obrigatório");
    e->rgObrigCli_Fone3 = obrig("Fone 3", "Obrigatório");
    e->rgObrigCli_Cep = obrig("CEP", "Obrigatório");
    e->rgObrigCli_Endereco = obrig("Endereço", "Obrigatório");
    e->rgObrigOS_Mecanico = obrig("Funcionário", "Obrigatório");
    e->rgObrigOS_Km = obrig("KM", "Obrigatório");
    // Still added to its tab below; a widget hidden explicitly stays hidden when its page is
    // shown.
    e->rgObrigOS_Km->hide();
    page("Cadastro de Clientes", {e->rgObrigCli_Fone1, e->rgObrigCli_DtNasc, e->rgObrigCli_Fone2,
                                  e->rgObrigCli_Fone3, e->rgObrigCli_Cep, e->rgObrigCli_Endereco});
    page("Cadastro de O.S.", {e->rgObrigOS_Mecanico, e->rgObrigOS_Km});
}
