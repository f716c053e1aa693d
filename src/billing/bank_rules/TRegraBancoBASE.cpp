/*
 * Answers the rule operations with empty texts and sets no defaults, so a slip handled by it is
 * tested by the common checks of TRegraClasseBanco and gets no bank number, free field or digit.
 */
#include "TRegraBancoBASE.h"

#include "TGeradorBoleto.h"

QString TRegraBancoBASE::GetCampoLivre(const TGeradorBoleto&) {
    return {};
}
QString TRegraBancoBASE::GetCodigoBanco() {
    return {};
}
QString TRegraBancoBASE::GetCodigoBancoComDigito() {
    return {};
}
QString TRegraBancoBASE::FormataAgencCodigoCedente(const TGeradorBoleto&) {
    return {};
}
QString TRegraBancoBASE::GetDigitoNossoNum(const TGeradorBoleto&) {
    return {};
}
QString TRegraBancoBASE::GetNumeroBancario(const TGeradorBoleto&) {
    return {};
}
QString TRegraBancoBASE::GetNomeBanco() {
    return {};
}
void TRegraBancoBASE::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
}
void TRegraBancoBASE::InicializaDadosPadroes(TGeradorBoleto&) {}
