// What every built-in source keeps, tested once over every row of the table, each row with its
// own answers (tests/support/<stem>_answers.h): an answer of the run's day gives its page; an
// answer that is no forecast, cut short, out of date, too hot, too large, or on another host
// fails as its service's failure, named by the service, so that a stand-in may be asked; and
// nothing of a failed answer is left for the extractor.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "buffers/shared_buffers.h"
#include "resources/version_info.h"
#include "tests/support/source_rows.h"
#include "tests/support/source_samples.h"
#include "tests/support/test_servers.h"
#include "web/sources/forecast_source.h"
#include "web/sources/service_answer.h"
#include "zipcodes/zip_codes.h"

// A row as the test's name shows it: its scheme.
void PrintTo(const BuiltInSource* row, std::ostream* out) { *out << row->scheme; }

namespace {

using testing_support::SourceSample;

const SourceSample* SampleOf(const BuiltInSource& row) {
    for (const SourceSample* sample : testing_support::kSourceSamples) {
        if (std::string(sample->scheme) == row.scheme) return sample;
    }
    return nullptr;
}

// The build's list of sources (CIRROVAN_SOURCES), whose samples the fuzzers and the benchmarks
// loop over, is the table's.
TEST(SourceContract, EveryRowBringsItsSample) {
    ASSERT_EQ(std::size(testing_support::kSourceSamples), BuiltInSources().size());
    for (const BuiltInSource* row : BuiltInSources()) {
        EXPECT_NE(SampleOf(*row), nullptr) << row->scheme;
    }
}

// What the chain and the texts take from a row is there: its address is of its own scheme, its
// country one with a postal code table, and the places of the default chain run from 1 on, once
// each.
TEST(SourceContract, TheRowsAreWhole) {
    std::vector<int> places;
    std::vector<std::string> schemes;
    for (const BuiltInSource* row : BuiltInSources()) {
        SCOPED_TRACE(row->scheme);
        EXPECT_TRUE(std::string(row->address).starts_with(std::string(row->scheme) + "://"));
        EXPECT_TRUE(row->covers[0] == '\0' || PostalTableCountry(row->covers) == row->covers);
        for (const char* text : {row->service, row->credit, row->licence, row->standInHelp}) {
            EXPECT_NE(text[0], '\0');
        }
        EXPECT_GE(row->defaultPlace, 0);
        if (row->defaultPlace > 0) places.push_back(row->defaultPlace);
        EXPECT_EQ(std::count(schemes.begin(), schemes.end(), row->scheme), 0);
        schemes.emplace_back(row->scheme);
    }
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1);
    EXPECT_GE(places.size(), 1u);
}

class SourceContractTest : public testing_support::NetworkTest,
                           public testing::WithParamInterface<const BuiltInSource*> {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        sample_ = SampleOf(row());
        ASSERT_NE(sample_, nullptr);
        page_ = std::make_unique<ScopedPageText>();
    }
    const BuiltInSource& row() const { return *GetParam(); }
    std::string Named(const std::string& message) const {
        return std::string(row().service) + ": " + message;
    }
    // The row's read of `answer` at `now`: true, or false with its message in ErrorText and
    // `*failure`.
    bool Read(const std::string& answer, std::time_t now, SourceFailure* failure,
              bool celsius = false) {
        SourcePlan plan{"", sample_->title, celsius};
        Forecast forecast;
        ErrorText[0] = '\0';
        if (row().read(answer, plan, now, &forecast, failure)) {
            page_text_ = RenderForecastPage(forecast);
            return true;
        }
        FormatErrorText("%s", SourceFailureText(row(), *failure).c_str());
        return false;
    }

    const SourceSample* sample_ = nullptr;
    std::string page_text_;
    std::unique_ptr<ScopedPageText> page_;
};

TEST_P(SourceContractTest, AnAnswerOfTheRunsDayGivesItsPage) {
    const std::time_t now = std::time(nullptr);
    for (bool celsius : {false, true}) {
        SourceFailure failure;
        ASSERT_TRUE(Read(sample_->answer(now), now, &failure, celsius)) << ErrorText;
        // The credit line says the unit of a forecast in Celsius, and nothing of Fahrenheit.
        EXPECT_NE(page_text_.find(std::string("   ") + sample_->title + "\n   " + row().credit +
                                  (celsius ? kInCelsius : "") + "\n"),
                  std::string::npos)
            << page_text_;
        EXPECT_LE(page_text_.size(), static_cast<std::size_t>(kPageLimit));
    }
    // So is its seed answer at its own instant.
    SourceFailure failure;
    EXPECT_TRUE(Read(sample_->answer(sample_->seedTime), sample_->seedTime, &failure)) << ErrorText;
}

TEST_P(SourceContractTest, AnAnswerThatIsNoForecastIsTheServicesFailure) {
    const std::time_t now = std::time(nullptr);
    const std::string answer = sample_->answer(now);
    const struct {
        const char* name;
        std::string answer;
        std::time_t at;
        std::string message;  // after the service's name; empty: any message
    } cases[] = {
        {"NotJson", "<html><body>502 Bad Gateway</body></html>", now,
         "the answer is not valid JSON"},
        {"Empty", "", now, "the answer is cut short (its JSON ends early)"},
        {"CutShort", answer.substr(0, answer.size() / 2), now,
         "the answer is cut short (its JSON ends early)"},
        {"NumberOutOfRange", "-1e400", now, "the answer holds a number out of range"},
        {"OutOfDate", answer, now + 30 * 86400, "the forecast is out of date"},
        {"OfAYearAhead", answer, now - 365 * 86400, "the forecast is out of date"},
        {"TooHot", sample_->tooHot(now), now, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFailure failure;
        EXPECT_FALSE(Read(c.answer, c.at, &failure));
        if (c.message.empty()) {
            EXPECT_TRUE(std::string(ErrorText).starts_with(Named(""))) << ErrorText;
            EXPECT_NE(std::string(ErrorText).find("temperature"), std::string::npos) << ErrorText;
        } else {
            EXPECT_EQ(ErrorText, Named(c.message));
        }
        EXPECT_TRUE(failure.standIn);
    }
}

// The row's service on 127.0.0.1, answering every path as the sample says, or as the test
// changes it.
class SourceServiceTest : public SourceContractTest {
  protected:
    void SetUp() override {
        SourceContractTest::SetUp();
        now_ = std::time(nullptr);
        server_.routes().Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> lock(mutex_);
                agents_.push_back(request.get_header_value("User-Agent"));
                std::string body = sample_->served(request.path, server_.Address(""), now_);
                response.status = status_;
                if (!location_.empty()) {
                    response.set_header("Location", location_ + request.path);
                    return;
                }
                response.set_content(change_ ? change_(body) : body, type_);
            });
        ASSERT_TRUE(server_.Start());
    }
    // The row's address of this server for the sample's place, asking no stand-in.
    std::string Address() const {
        const std::string address = row().address;
        const std::size_t path = address.find('/', address.find("://") + 3);
        return std::string(row().scheme) + "+" +
               server_.Address(path == std::string::npos ? "/" : address.substr(path)) +
               "?fallback=none&" + sample_->query;
    }
    int Fetch() {
        FetchFailure failure;
        int fetched = FetchForecastPage(Address().c_str(), Options(now_), &failure);
        EXPECT_FALSE(failure.refused);
        return fetched;
    }
    void Answer(int status, std::function<std::string(const std::string&)> change,
                const char* type = "application/json", std::string location = {}) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        change_ = std::move(change);
        type_ = type;
        location_ = std::move(location);
    }
    std::vector<std::string> Agents() {
        std::lock_guard<std::mutex> lock(mutex_);
        return agents_;
    }

    std::time_t now_ = 0;
    testing_support::PageServer server_;
    std::mutex mutex_;
    int status_ = 200;
    std::function<std::string(const std::string&)> change_;
    const char* type_ = "application/json";
    std::string location_;
    std::vector<std::string> agents_;
};

TEST_P(SourceServiceTest, FailuresOfTheServiceNameItAndLeaveNoPage) {
    ASSERT_EQ(Fetch(), 1) << ErrorText;
    const std::string page(PageText, static_cast<std::size_t>(PageLength));
    EXPECT_NE(page.find(row().credit), std::string::npos) << page;
    EXPECT_STREQ(FetchNote, "");
    for (const std::string& agent : Agents()) EXPECT_EQ(agent, kUserAgent);

    const std::string html = "<html><head><title>502 Bad Gateway</title></head></html>";
    auto padded = [](std::size_t size) {
        return [size](const std::string& body) {
            return std::string(size > body.size() ? size - body.size() : 0, ' ') + body;
        };
    };
    const struct {
        const char* name;
        int status;
        std::function<std::string(const std::string&)> change;
        const char* type;
        std::string message;  // after the service's name
    } cases[] = {
        {"BadGateway", 502, [&html](const std::string&) { return html; }, "text/html", "HTTP 502"},
        {"NotJson", 200, [&html](const std::string&) { return html; }, "text/html",
         "the answer is not valid JSON"},
        {"CutShort", 200, [](const std::string& body) { return body.substr(0, body.size() / 2); },
         "application/json", "the answer is cut short (its JSON ends early)"},
        {"TooLarge", 200, padded(kServiceAnswerLimit + 1), "application/json",
         "the answer is larger than 256 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page_.reset();
        page_ = std::make_unique<ScopedPageText>();
        Answer(c.status, c.change, c.type);
        EXPECT_EQ(Fetch(), 0);
        EXPECT_EQ(ErrorText, Named(c.message));
        EXPECT_EQ(PageLength, 0);
        EXPECT_EQ(std::string(PageText, 64), std::string(64, '\0'));
    }
    // An answer of exactly the limit is still read.
    Answer(200, padded(kServiceAnswerLimit));
    EXPECT_EQ(Fetch(), 1) << ErrorText;

    // A connection refused names the service too, with libcurl's words beside it.
    const std::string closed = std::string(row().scheme) + "+http://127.0.0.1:" +
                               std::to_string(testing_support::ClosedPort()) + "/?fallback=none&" +
                               sample_->query;
    EXPECT_EQ(FetchForecastPage(closed.c_str(), Options(now_)), 0);
    EXPECT_EQ(ErrorText, Named("cannot reach 127.0.0.1 (no connection could be made)"));
    EXPECT_NE(std::string(ErrorDetail).find("onnect"), std::string::npos) << ErrorDetail;
}

// A redirection to another server is a failure of the service, and nothing is asked there.
TEST_P(SourceServiceTest, ARedirectToAnotherHostIsNotFollowed) {
    testing_support::PageServer other;
    int asked = 0;
    other.routes().Get(".*", [&asked](const httplib::Request&, httplib::Response&) { ++asked; });
    ASSERT_TRUE(other.Start());
    Answer(302, nullptr, "text/html", other.Address(""));
    EXPECT_EQ(Fetch(), 0);
    std::string host = other.Address("");
    host = host.substr(host.find("://") + 3);
    EXPECT_EQ(ErrorText, Named("the service redirected to another host (" + host +
                               "), which is not followed"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(PageLength, 0);
}

std::string RowName(const testing::TestParamInfo<const BuiltInSource*>& info) {
    std::string name = info.param->scheme;
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, SourceContractTest, testing::ValuesIn(BuiltInSources()), RowName);
INSTANTIATE_TEST_SUITE_P(Rows, SourceServiceTest, testing::ValuesIn(BuiltInSources()), RowName);

}  // namespace
