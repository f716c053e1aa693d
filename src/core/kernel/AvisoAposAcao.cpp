#include "AvisoAposAcao.h"

#include "AvisoBoletos.h"
#include "AvisoComissoes.h"
#include "ModuloU.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace aviso_pos_acao {

namespace {

int g_profundidade = 0;
bool g_avisando = false;

std::vector<void (*)(db::Database&)>& avisos() {
    static std::vector<void (*)(db::Database&)> lista{&Avisa_Boletos, &Avisa_Comissoes};
    return lista;
}

} // namespace

AcaoGuardada::AcaoGuardada() {
    ++g_profundidade;
}

AcaoGuardada::~AcaoGuardada() {
    // an action left by an error not of ours tells nothing now; its rows wait for the next action
    if (--g_profundidade == 0 && std::uncaught_exceptions() == 0) Avisa();
}

LacoModal::LacoModal() : profundidade_(std::exchange(g_profundidade, 0)) {}

LacoModal::~LacoModal() {
    g_profundidade = profundidade_;
}

void Avisa() {
    if (g_avisando || !Modulo || !Modulo->Conect.Connected() || !Modulo->Conect.takeCommitted()) return;
    g_avisando = true;
    for (void (*avisa)(db::Database&) : avisos()) {
        try {
            avisa(Modulo->Conect);
        } catch (...) {
            // A database that cannot be read now (lost, or not yet updated) keeps its rows for a later
            // action.
        }
    }
    // the reading's own commit
    Modulo->Conect.takeCommitted();
    g_avisando = false;
}

void Registra(void (*avisa)(db::Database&)) {
    std::vector<void (*)(db::Database&)>& lista = avisos();
    if (std::find(lista.begin(), lista.end(), avisa) == lista.end()) lista.push_back(avisa);
}

} // namespace aviso_pos_acao
