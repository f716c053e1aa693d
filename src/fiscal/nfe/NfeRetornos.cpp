/*
 * Shows the numbers and XML texts stored on the note, without any input the user can type into.
 * Two local tables drive it: the numbers become a row of locked inputs, and the documents become
 * one memo per tab in an inner tab widget. Nothing is kept in members, since the bound widgets
 * follow the query by themselves.
 */
#include "NfeRetornos.h"

#include "DbEdit.h"
#include "DbMemo.h"
#include "NfeCampos.h"
#include "Query.h"

#include <QGridLayout>
#include <QTabWidget>

NfeRetornos::NfeRetornos(QTabWidget* abas, db::Query& nota) {
    setObjectName("tsRetornos");
    abas->addTab(this, "NFe - XML - Retornos");
    const NfeCampos campos(nota);
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(2);
    const struct {
        const char* campo;
        const char* texto;
    } numeros[] = {{"IDRECIBO", "Nº Recibo"},
                   {"NUM_PROTOCOLO", "Nº Protocolo"},
                   {"NUM_CANCELAMENTO", "Nº Cancelamento"}};
    for (int i = 0; i < 3; ++i) {
        NfeCampos::rotulo(g, this, QString::fromUtf8(numeros[i].texto), 0, i);
        g->addWidget(NfeCampos::leitura(campos.edit(this, numeros[i].campo)), 1, i);
    }
    auto* xmls = new QTabWidget(this);
    xmls->setObjectName("pcXml");
    const struct {
        const char* campo;
        const char* texto;
    } documentos[] = {{"NFE_XML", "XML"},
                      {"NFE_XML_ASSINADO", "XML Assinado"},
                      {"RECIBO_XML", "Recibo"},
                      {"PROTOCOLO_XML", "Protocolo"},
                      {"NFE_XML_CANCELAMENTO", "Cancelamento"}};
    // The `true` locks the memo both on its data link and as a widget.
    for (const auto& d : documentos)
        xmls->addTab(campos.memo(xmls, d.campo, true), d.texto);
    g->addWidget(xmls, 2, 0, 1, 3);
    // The XML tabs take the spare height, not the numbers above them.
    g->setRowStretch(2, 1);
}
