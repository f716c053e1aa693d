/*
 * Supplies the building blocks shared by the financial report dialogs: rows added to the grid, the
 * drop-down of accounts and the run of a statement into its preview. The layout helpers take their
 * place from nextRow and advance it, so the order of calls is the order on screen. fillBancos
 * borrows qryLista and closes it again, while visualiza works on qryPrincipal.
 */
#include "RelatorioFinanceiroDialogo.h"

#include "GeralU.h"
#include "Query.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

void RelatorioFinanceiroDialogo::addPeriodoSempre(const QString& rotulo) {
    // Option 1 is set before the group is hidden, so the user has no way to switch the period off.
    rgPeriodo->setIndex(1);
    rgPeriodo->hide();
    auto* periodo = new QWidget(Panel1);
    auto* pl = new QHBoxLayout(periodo);
    pl->setContentsMargins(0, 0, 0, 0);
    // The existing date edits move to the new row, so code that reads them through their pointers
    // keeps working.
    edDataInicial->setParent(periodo);
    edDataFinal->setParent(periodo);
    pl->addWidget(new QLabel(rotulo, periodo));
    pl->addWidget(edDataInicial);
    pl->addWidget(new QLabel("a", periodo));
    pl->addWidget(edDataFinal);
    pl->addStretch(1);
    grid->addWidget(periodo, nextRow++, 0, 1, 2);
}

void RelatorioFinanceiroDialogo::addLegenda() {
    auto* legenda = new QLabel("Opções para emissão do relatório", Panel1);
    legenda->setObjectName("lbOpcoes");
    legenda->setStyleSheet("font-weight: bold;");
    grid->addWidget(legenda, nextRow++, 0, 1, 2);
}

void RelatorioFinanceiroDialogo::fillBancos(QComboBox* combo) {
    auto* modelo = new QStandardItemModel(0, 3, combo);
    modelo->setHorizontalHeaderLabels({"Banco", "Agência", "Conta"});
    qryLista.Close();
    qryLista.setSQL(RelatorioFinanceiroSql::lookupBancos());
    qryLista.Open();
    for (; !qryLista.Eof(); qryLista.Next()) {
        auto* banco = new QStandardItem(qryLista.FieldByName("DESCRICAO").AsString());
        // The key sits in the first column under Qt::UserRole, where currentData() looks while the
        // model column is 0.
        banco->setData(qryLista.FieldByName("COD_CONTAS_FIN").Value(), Qt::UserRole);
        modelo->appendRow({banco, new QStandardItem(qryLista.FieldByName("NUM_AGENCIA").AsString()),
                           new QStandardItem(qryLista.FieldByName("NUM_CONTA").AsString())});
    }
    qryLista.Close();
    combo->setModel(modelo);
    auto* lista = new QTableView(combo);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->verticalHeader()->hide();
    lista->setShowGrid(false);
    combo->setView(lista);
    combo->setModelColumn(0);
    lista->resizeColumnsToContents();
    // The popup would otherwise follow the width of the combo and could cut off the branch and
    // account columns.
    lista->setMinimumWidth(lista->horizontalHeader()->length() + 2 * lista->frameWidth() + 20);
    // Setting a model makes Qt select its first row, so the choice is cleared last.
    combo->setCurrentIndex(-1);
}

RadioChoice* RelatorioFinanceiroDialogo::addRadio(const QString& titulo, const QStringList& itens,
                                                  const QString& nome) {
    auto* rg = new RadioChoice(titulo, itens, Panel1);
    rg->setObjectName(nome);
    rg->setIndex(0);
    grid->addWidget(rg, nextRow++, 0, 1, 2);
    return rg;
}

void RelatorioFinanceiroDialogo::visualiza(const RelatorioFinanceiroSql& q,
                                           const std::function<TForm*()>& impressao) {
    // The destructor closes the query on the way out without rows, after the preview and when an
    // exception passes through.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{qryPrincipal};
    qryPrincipal.Close();
    q.applyTo(qryPrincipal);
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty()) {
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
        return;
    }
    Abre_Form(impressao(), 3);
}
