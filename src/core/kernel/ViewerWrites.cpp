#include "ViewerWrites.h"

#include "AllOrNothing.h"
#include "ModuloU.h"

const QList<ViewerWriteTarget>& viewerWriteTargets() {
    static const QList<ViewerWriteTarget> targets{
        {ViewerWrite::ListSettings, "TBL_GRID_QTDLINHAS", {}},
        {ViewerWrite::ListSettings, "TBL_FILTRO_SIMPLES", {}},
        {ViewerWrite::ListSettings, "TBL_GRID_COLUNAS", {}},
        {ViewerWrite::PrintCount, "TBL_OS", "QTD_IMPRESSAO"},
        {ViewerWrite::PrintCount, "TBL_ORCAMENTO", "QTD_IMPRESSAO"},
        {ViewerWrite::SheetPrinted, "TBL_FORMULARIO", "IMPRESSA"},
        {ViewerWrite::SlipPrinted, "TBL_BOLETO", "DATA_IMPRESSAO"},
    };
    return targets;
}

void writeAsViewer(ViewerWrite, const std::function<void(db::Transaction&)>& work) {
    allOrNothing(&Modulo->Conect, work);
}
