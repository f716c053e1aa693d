#pragma once

#include "ScriptedPrompter.h"

#include <QString>

#include <functional>
#include <utility>

// What an order's "Gera N.F." checks and computes: customer 1 a final consumer in São Paulo with CPF and
// address, NCM 930 with its SP row, PIS/COFINS group 930 and ICMS group 930, product 1 on them.
inline const char* const kNfeOrdemFiscal[] = {
    "UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', TIPO_CONSUMIDORFINAL = 'S', ENDDEST_LOGRADOURO_E06 = "
    "'RUA B', ENDDEST_NUMERO_E07 = '20', ENDDEST_BAIRRO_E09 = 'CENTRO', ENDDEST_CODMUNICIPIO_E10 = "
    "'3550308' WHERE CODIGO = 1",
    "INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (930, '87089990', 'PARTES')",
    "INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9301, '03', 'UNIDADE', "
    "'PIS')",
    "INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9302, '03', 'UNIDADE', "
    "'COFINS')",
    "INSERT INTO TBL_NF_GRUPOTRIB_PISCOFINS (CODIGO, DESCRICAO, CH_CST_PIS_SAIDA, CH_CST_PIS_ENTRADA, "
    "CH_CST_COFINS_SAIDA, CH_CST_COFINS_ENTRADA) VALUES (930, 'UNIDADE', 9301, 9301, 9302, 9302)",
    "INSERT INTO TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
    "CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, CH_CFOP_E_FEST_I08, "
    "CH_CFOP_E_EXT_I08, CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12) SELECT 930, 'FINAL', 'E', "
    "MIN(O.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), "
    "MIN(N.CODIGO), 9301, 9301, 9301 FROM TBL_NF_ORIGEM_MERCADORIA O, TBL_NATUREZA_OP N",
    "INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, CH_GRUPOTRIBICMS_CONSFINAL) VALUES "
    "(930, 'SP', 930)",
    "UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 930, CH_GRUPO_TRIB_PISCOFINS = 930, ALIQUOTA_PIS_REAIS = "
    "0.30, ALIQUOTA_COFINS_REAIS = 1.5, SUJEITO_IPI = 'N' WHERE CODIGO = 1",
};

// Runs `antes` once, when the question containing `texto` comes, then answers from the script.
class PrompterComGancho : public ScriptedPrompter {
public:
    PrompterComGancho(QString texto, std::function<void()> antes)
        : texto_(std::move(texto)), antes_(std::move(antes)) {}
    ui::PromptAnswer ask(const ui::Prompt& p) override {
        if (antes_ && p.text.contains(texto_)) std::exchange(antes_, {})();
        return ScriptedPrompter::ask(p);
    }

private:
    QString texto_;
    std::function<void()> antes_;
};
