/*
 * The form asks for an order number, checks that the order exists and sends it to one of four
 * outputs, chosen by printer type and report type. The matrix printer choices call print routines
 * directly, while the others create a report form, give it the number and open it. The query
 * serves only as the existence check and is closed again before printing.
 */
#include "RelImpOSU.h"

#include "GeralU.h"
#include "ImpMatricialDocumentosU.h"
#include "ImpOSCPSU.h"
#include "ImpOSSPSU.h"
#include "RadioChoice.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

const QString kSelectOSRelImpOSU = "Select * from tbl_OS where CODIGO = :cod";

} // namespace

TFRelImpOS::TFRelImpOS() {
    setObjectName("FRelImpOS");
    setWindowTitle("Imprimir O.S. pelo Número");
    Tag = kScreen;
    qryPrincipal.setSQL(kSelectOSRelImpOSU);

    auto* form = new QFormLayout(Panel1);
    rgImpressora = new RadioChoice("Tipo de Impressora", {"Matricial", "A Jato"}, Panel1);
    rgImpressora->setObjectName("rgImpressora");
    rgImpressora->setIndex(0);
    rgRelatorio = new RadioChoice("Tipo de Relatório", {"Com Peças e Serv.", "Sem Peças e Serv."}, Panel1);
    rgRelatorio->setObjectName("rgRelatorio");
    rgRelatorio->setIndex(0);
    edNumero = new QLineEdit(Panel1);
    edNumero->setObjectName("edNumero");
    edNumero->setMaxLength(8);
    // Eight digits at most keep the number within an int. Spaces are accepted while typing; those
    // at the ends are trimmed later.
    edNumero->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 ]{0,8}"), edNumero));
    form->addRow(rgImpressora);
    form->addRow(rgRelatorio);
    form->addRow("Número da O.S.", edNumero);
}

void TFRelImpOS::spOkClick() {
    const QString numero = edNumero->text().trimmed();
    if (numero.isEmpty()) {
        Mensagem("Informe o Número da O.S. !", MessageKind::Alerta);
        edNumero->setFocus();
        return;
    }
    bool ok = false;
    // A space inside, as in "12 34", passes the validator but fails the conversion, so it ends in
    // the same message as an unknown number.
    const int codigo = numero.toInt(&ok);
    qryPrincipal.Close();
    if (ok) {
        qryPrincipal.ParamByName("cod").setValue(codigo);
        qryPrincipal.Open();
    }
    // The order of the tests matters: when the conversion failed the query was never opened, and
    // IsEmpty is not called.
    if (!ok || qryPrincipal.IsEmpty()) {
        qryPrincipal.Close();
        Mensagem("Número de O.S. inexistente !", MessageKind::Alerta);
        edNumero->setFocus();
        return;
    }
    qryPrincipal.Close();
    if (rgImpressora->index() == 0) {
        if (rgRelatorio->index() == 0)
            Imprime_OS_Matricial(codigo, true, true);
        else
            Imprime_OS_Entrada_Matricial(codigo);
        return;
    }
    ServiceOrderPrint* impressao = nullptr;
    if (rgRelatorio->index() == 0) {
        impressao = createForm<TFImpOSCPS>(this);
        impressao->setTitulo("O.S com Produtos e Serviços Realizados");
    } else {
        impressao = createForm<TFImpOSSPS>(this);
    }
    // The number must be set before the form opens, as it tells the report which order to print.
    impressao->Cod_OS = codigo;
    Abre_Form(impressao, 3);
}
