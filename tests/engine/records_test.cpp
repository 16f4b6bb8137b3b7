#include "engine/records.h"
#include "tests/support/scriptedhost.h"

#include <gtest/gtest.h>
#include <set>

using namespace ondixtest;

namespace {

// Each named field reads its own member: a distinct value written through the
// table comes back under its name alone, and the names are the members' names.
TEST(Records, EveryStateFieldReadsItsOwnMember)
{
    ExperimentState s;
    std::set<std::string_view> names;
    int n = 1;
    for (const StateField& f : stateFields()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        if (const auto* real = std::get_if<Real ExperimentState::*>(&f.member))
            s.*(*real) = n * 1.5;
        else if (const auto* wide = std::get_if<std::int32_t ExperimentState::*>(&f.member))
            s.*(*wide) = n;
        else
            s.*std::get<std::int16_t ExperimentState::*>(f.member) = std::int16_t(n);
        ++n;
    }
    n = 1;
    for (const StateField& f : stateFields()) {
        if (f.isReal())
            EXPECT_EQ(f.real(s).value(), n * 1.5) << f.name;
        else
            EXPECT_EQ(f.integer(s), n) << f.name;
        ++n;
    }
    // A few by name, against the members themselves.
    const auto find = [](std::string_view name) {
        for (const StateField& f : stateFields())
            if (f.name == name) return f;
        ADD_FAILURE() << name;
        return stateFields()[0];
    };
    EXPECT_EQ(find("lastClosed").integer(s), s.lastClosed);
    EXPECT_EQ(find("sgnVY2").integer(s), s.sgnVY2);
    EXPECT_EQ(find("RwPrev").real(s).value(), s.RwPrev.value());
    EXPECT_EQ(find("k").integer(s), s.k);
    EXPECT_FALSE(find("NC0").isReal());
}

TEST(Records, TablesCsvNamesEveryColumnAndRow)
{
    PeriodTables t;
    int n = 0;
    for (const TableColumn& c : tableColumns())
        (t.*c.table)(7) = ++n; // row 7 holds 1, 2, ..., 18 from left to right
    t.Tk1(100) = -0.0;
    const QList<QByteArray> rows = tablesCsv(t).split('\n');
    ASSERT_EQ(rows.size(), 103); // header, 101 rows, the empty piece after the last LF
    EXPECT_EQ(rows[0], "i,Tn2,Xn2,Yn2,Tn1,Xn1,Yn1,Tk1,Xk1,Yk1,Xk2,Yk2,Q,Qn1,Qn2,dT,v1n,v1k,v1");
    EXPECT_EQ(rows[8], "7,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");
    EXPECT_EQ(rows[101], "100,0,0,0,0,0,0,-0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_TRUE(rows[102].isEmpty());
    EXPECT_EQ(t.Tn2(7).value(), 1);
    EXPECT_EQ(t.v1(7).value(), 18);
}

} // namespace
