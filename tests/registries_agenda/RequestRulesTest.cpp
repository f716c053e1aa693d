/*
 * Checks the request rules without a form or a database: three flags give a state, the state
 * decides whether author and recipient may still change the request, and a notice moment is filled
 * in or compared with the start.
 */
#include "RequestRules.h"

#include <gtest/gtest.h>

using namespace RequestRules;

TEST(RequestRulesTest, StateAndWhoMayChangeIt) {
    struct Case {
        const char *recebido, *realizado, *confirmado;
        RequestState state;
        bool author, recipient;
    };
    const Case cases[] = {
        {"N", "N", "N", RequestState::Written, true, true},
        {"S", "N", "N", RequestState::Delivered, false, true},
        {"S", "S", "N", RequestState::CarriedOut, false, true},
        {"S", "S", "S", RequestState::Confirmed, false, false},
        {"", "", "", RequestState::Written, true, true}, // flags never written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recebido) + c.realizado + c.confirmado);
        const RequestState s = stateOf(c.recebido, c.realizado, c.confirmado);
        EXPECT_EQ(s, c.state);
        EXPECT_EQ(authorMayChange(s), c.author);
        EXPECT_EQ(recipientMayChange(s), c.recipient);
    }
}

TEST(RequestRulesTest, EmptyNoticeTakesTheStartAndALaterNoticeIsRefused) {
    const QDateTime start(QDate(2024, 3, 1), QTime(10, 0));
    EXPECT_EQ(noticeMoment(start, QDateTime()), start);
    // Midnight of 30 December 1899 counts as empty, just like an invalid QDateTime, so both give
    // the start.
    EXPECT_EQ(noticeMoment(start, QDateTime(QDate(1899, 12, 30), QTime(0, 0))), start);
    const QDateTime earlier = start.addSecs(-3600);
    EXPECT_EQ(noticeMoment(start, earlier), earlier);

    EXPECT_FALSE(noticeAfterStart(start, earlier));
    // Equality passes: a notice filled in from the start must not be refused.
    EXPECT_FALSE(noticeAfterStart(start, start));
    EXPECT_TRUE(noticeAfterStart(start, start.addSecs(60)));
}
