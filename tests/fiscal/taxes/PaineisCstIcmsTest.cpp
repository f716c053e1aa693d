/*
 * Checks by a table of cases which ICMS panels Para gives for a tax code inside or outside the
 * state, and which of them must be filled in. Both answers are bit masks, compared whole, so an
 * extra panel fails as surely as a missing one.
 */
#include "PaineisCstIcms.h"

#include <gtest/gtest.h>

using namespace PaineisCstIcms;

TEST(GrupoTribPaineisCstIcms, EachCodeShowsAndRequiresItsPanels) {
    struct Caso {
        const char* cst;
        bool foraEstado;
        unsigned paineis;
        unsigned obrigatorios;
    };
    const unsigned c10 = ModBC | AliqICMS | RedBCST | ModBCST;
    const unsigned c70 = ModBC | RedBC | AliqICMS | RedBCST | ModBCST;
    // Two-digit codes require just what they show, while three-digit ones require nothing. Codes
    // 201 and 202 appear twice because being out of state adds AliqOutraUF. An empty or unlisted
    // code gives no panels.
    const Caso casos[] = {
        {"00", false, ModBC | AliqICMS, ModBC | AliqICMS},
        {"10", false, c10, c10},
        {"20", false, ModBC | RedBC | AliqICMS, ModBC | RedBC | AliqICMS},
        {"51", true, ModBC | RedBC | AliqICMS, ModBC | RedBC | AliqICMS},
        {"30", false, AliqICMS | RedBCST | ModBCST, AliqICMS | RedBCST | ModBCST},
        {"40", false, 0, 0},
        {"41", true, 0, 0},
        {"50", false, 0, 0},
        {"60", false, 0, 0},
        {"70", true, c70, c70},
        {"101", false, CreditoSN, 0},
        {"102", false, 0, 0},
        {"103", true, 0, 0},
        {"300", false, 0, 0},
        {"400", false, 0, 0},
        {"500", false, 0, 0},
        {"201", false, ModBCST | CreditoSN | AliqICMS, 0},
        {"201", true, ModBCST | CreditoSN | AliqICMS | AliqOutraUF, 0},
        {"202", false, ModBCST | AliqICMS, 0},
        {"202", true, ModBCST | AliqICMS | AliqOutraUF, 0},
        {"203", true, ModBCST | AliqICMS | AliqOutraUF, 0},
        {"", false, 0, 0},
        {"99", false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cst) + (c.foraEstado ? " fora" : " dentro"));
        const Regra r = Para(c.cst, c.foraEstado);
        EXPECT_EQ(r.paineis, c.paineis);
        EXPECT_EQ(r.obrigatorios, c.obrigatorios);
        EXPECT_EQ(r.paineis & (MargemST | AliqST | BCOperacao), 0u) << "shown by no code";
        // What is left after masking out the shown panels is required but invisible, a column the
        // user could not fill in.
        EXPECT_EQ(r.obrigatorios & ~r.paineis, 0u) << "a required column stands on a shown panel";
    }
}
