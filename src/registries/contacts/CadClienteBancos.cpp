/*
 * Builds the bank tab of the contact editor, with two alike groups for two bank accounts, and
 * fills in what is known about the chosen agency. Most inputs are bound to fields of the editor's
 * record whose names end in 1 or 2. The site and clearing code come from the agency table instead,
 * so showBank has to read them for the current key. The tab stores its inputs in the editor's own
 * members, where showBank finds them.
 */
#include "CadClienteBancos.h"

#include "CadClienteU.h"
#include "CaixasLeitura.h"
#include "ContatoInputsU.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "FieldGrid.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The editor's PageControl1 must exist before this runs, and showBank may be called only after it,
// since the boxes it uses are created here.
CadClienteBancos::CadClienteBancos(TFCadCliente* e) : editor_(e) {
    e->PageControl1->addTab(this, "Inf. Bancárias");
    auto* l = new QVBoxLayout(this);
    for (int n : {1, 2}) {
        // The number is the suffix of both field and object names: for 2 the lookup is lkBanco2
        // and stores its code in CH_COD_AGENBANC2.
        const QString s = QString::number(n);
        auto* g = new QGroupBox(n == 1 ? "Informações Bancárias 1" : "Informações Bancária 2", this);
        l->addWidget(g);
        FieldGrid grid(g, &e->qryTabela);
        auto* lk = grid.add("Agência Bancária", new TLookupField(g));
        e->setUpLookup(lk, {"lkBanco" + s, "CH_COD_AGENBANC" + s,
                            "Select M.COD_AGENBANC, M.NOME AS Banco\rFROM TBL_AGENBANC M\r"
                            "WHERE UPPER(M.NOME) LIKE %1\rORDER BY M.NOME",
                            "Banco", "COD_AGENBANC", "Banco", "Agência Bancária Selecionada",
                            "Agência Bancária", "TBL_AGENBANC", "NOME", "COD_AGENBANC"});
        lk->sbNovo->hide();
        lk->lbDica->setText("Filtro(F3)");
        // When no agency is found, the first lookup does nothing, while the second puts the focus
        // back in its edit.
        if (n == 1)
            lk->NaoEncontrado = [] {};
        else
            lk->NaoEncontrado = [lk] { lk->edLookup->setFocus(); };
        // These two boxes are given only an object name, not a record field; their text is set by
        // showBank.
        QLineEdit* site = caixaInformativa(grid, "Site", "edSiteBanco" + s, false);
        QLineEdit* comp = caixaInformativa(grid, "Cód. Compensação", "edCompensacao" + s, true);
        grid.field("N. Agência", "AGENCIA" + s);
        grid.beside("N. Conta", "N_CONTA" + s);
        DbFoneEdit* tel = grid.field<DbFoneEdit>("Fone", "TEL_BANCO" + s);
        TFCadCliente::upper(grid.beside("Gerente", "GERENTE" + s));
        TFCadCliente::upper(grid.field("Cidade", "CIDADE_BANCO" + s));
        auto* uf = grid.beside<ui::DbComboBox>("UF", "UF_BANCO" + s);
        uf->setEditable(true);
        // The second group's list starts with a blank entry, so its state can be set back to none
        // from the list.
        uf->setChoices(n == 1 ? TFCadCliente::UFs() : QStringList{""} + TFCadCliente::UFs());
        grid.field("Obs.", "OBS_BANCO" + s);
        (n == 1 ? e->lkBanco1 : e->lkBanco2) = lk;
        (n == 1 ? e->edSiteBanco1 : e->edSiteBanco2) = site;
        (n == 1 ? e->edCompensacao1 : e->edCompensacao2) = comp;
        (n == 1 ? e->edTelBanco1 : e->edTelBanco2) = tel;
    }
    l->addStretch();
}

// Expects 1 or 2. Any other number would pick the second group's boxes but ask for a field with
// that other number.
void CadClienteBancos::showBank(int n) {
    TFCadCliente* e = editor_;
    QLineEdit* site = n == 1 ? e->edSiteBanco1 : e->edSiteBanco2;
    QLineEdit* comp = n == 1 ? e->edCompensacao1 : e->edCompensacao2;
    // A closed record gives a null key instead of a field read.
    const QVariant key =
        e->qryTabela.Active() ? e->field("CH_COD_AGENBANC" + QString::number(n)).Value() : QVariant();
    // Cleared before the early returns, so an empty key or an agency that is not found does not
    // leave the previous bank's details on screen.
    site->clear();
    comp->clear();
    if (TFCadCliente::isEmptyKey(key)) return;
    // A local query in the editor's transaction, so the lookup does not disturb the record being
    // edited.
    db::Query q(&Modulo->Conect, &e->ibtTabela);
    q.setSQL("select * from TBL_AGENBANC\nwhere COD_AGENBANC=:cod");
    q.ParamByName("cod").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    site->setText(q.FieldByName("SITE").AsString());
    comp->setText(q.FieldByName("N_COMPENSACAO").AsString());
}
