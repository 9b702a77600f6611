#include "web/source_chain.h"

#include <algorithm>

#include "buffers/shared_buffers.h"
#include "platform/text/text.h"

namespace {

// The most bytes of a source's part of a message that names several.
constexpr std::size_t kMostReasonBytes = 90;
constexpr std::size_t kMostNoteBytes = kErrorDetailSize - 1;  // FetchNote's, without its end
constexpr char kPartSeparator[] = "; ";

// The plan of `link`'s source for `address`: true, or false with the reason in ErrorText.
bool PlanLink(const SourceAddress& address, ChainLink* link) {
    SourceFailure refusal;
    if (link->source->plan(address, &link->plan, &refusal)) return true;
    FormatErrorText("WeatherUrl: %s", refusal.reason.c_str());
    return false;
}

// The plan of the stand-in at `address`, for the place and unit of `first`: true, or false with
// the reason in ErrorText.
bool PlanStandIn(SourceTable table, const SourceAddress& first, const std::string& address,
                 const FetchOptions& options, ChainLink* link, AddressCheck* check) {
    std::string_view rest, fetchedAs;
    const BuiltInSource* source = SourceOfScheme(table, address, &rest, &fetchedAs);
    if (source == nullptr || rest.empty() || rest.find('?') != std::string_view::npos ||
        !IsAddressText(rest)) {
        // The example is the default chain's first stand-in, or any source but the first.
        const std::vector<const BuiltInSource*> chain = DefaultChain(table);
        const BuiltInSource* example = chain.size() > 1 ? chain[1] : table.back();
        FormatErrorText(
            "WeatherUrl: fallback= names no forecast source without a query, such as %s "
            "(or none)",
            example->address);
        return false;
    }
    if (!CheckSourceHost(rest, fetchedAs, "the fallback= address", options.limits.libcurl, check)) {
        return false;
    }
    SourceAddress read;
    read.base = std::string(fetchedAs) + std::string(rest);
    read.query = first.query;
    link->source = source;
    return PlanLink(read, link);
}

struct Failed {
    const BuiltInSource* source;
    SourceFailure failure;
};

// A reason with its cause: "cannot reach api.open-meteo.com (could not resolve the name: no
// network?)".
std::string WithCause(const std::string& reason, const std::string& cause) {
    return cause.empty() ? reason : reason + " (" + cause + ")";
}

// What a note says of a source that failed, within its parentheses: "cannot reach
// api.open-meteo.com, could not resolve the name: no network?".
std::string NoteReason(const SourceFailure& failure) {
    const std::string why =
        failure.cause.empty() ? failure.reason : failure.reason + ", " + failure.cause;
    return platform::WholeCharactersWithin(why, kMostReasonBytes);
}

void ReportFailures(const std::vector<Failed>& failures) {
    if (failures.size() == 1) {
        FormatErrorText(
            "%s", SourceFailureText(*failures.front().source, failures.front().failure).c_str());
        if (!failures.front().failure.detail.empty()) {
            FormatErrorDetail("%s", failures.front().failure.detail.c_str());
        }
        return;
    }
    // Sources that failed alike ("no network?") say why once, at the end; otherwise each its own.
    bool alike = true;
    for (const Failed& failed : failures) {
        alike = alike && failed.failure.cause == failures.front().failure.cause;
    }
    const std::string& sharedCause = alike ? failures.front().failure.cause : std::string();
    const std::string ending = sharedCause.empty() ? std::string() : " (" + sharedCause + ")";
    // Each source's share of the message, so that the last one always fits.
    const std::size_t count = failures.size();
    const std::size_t share = std::min(
        kMostReasonBytes,
        (kErrorTextSize - 1 - ending.size() - (count - 1) * (sizeof kPartSeparator - 1)) / count);
    std::string text, detail;
    for (const Failed& failed : failures) {
        const std::string named = std::string(failed.source->service) + ": ";
        const std::string reason =
            alike ? failed.failure.reason : WithCause(failed.failure.reason, failed.failure.cause);
        std::string part = platform::WholeCharactersWithin(named + reason, share);
        std::string words = failed.failure.detail.empty() ? part : named + failed.failure.detail;
        text += (text.empty() ? "" : kPartSeparator) + part;
        detail += (detail.empty() ? "" : kPartSeparator) + words;
    }
    FormatErrorText("%s", (text + ending).c_str());
    FormatErrorDetail("%s", detail.c_str());
}

}  // namespace

std::string SourceFailureText(const BuiltInSource& source, const SourceFailure& failure) {
    return std::string(source.service) + ": " + WithCause(failure.reason, failure.cause);
}

ChainAddress PlanSourceChain(SourceTable table, std::string_view address,
                             const FetchOptions& options, std::vector<ChainLink>* chain,
                             AddressCheck* check) {
    chain->clear();
    check->addressAtFault = true;
    std::string_view rest, fetchedAs;
    const BuiltInSource* first = SourceOfScheme(table, address, &rest, &fetchedAs);
    if (first == nullptr) return ChainAddress::kNoSource;
    SourceAddress read;
    ChainLink link{first, {}};
    if (!ReadSourceAddress(rest, fetchedAs, options.limits.libcurl, options.country, options.units,
                           &read, check) ||
        !PlanLink(read, &link)) {
        return ChainAddress::kRefused;
    }
    chain->push_back(std::move(link));
    std::vector<std::string> standIns = read.standIns;
    const std::vector<const BuiltInSource*> defaults = DefaultChain(table);
    if (!read.standInsGiven && !defaults.empty() && defaults.front() == first) {
        // The default chain's first source is followed by the others, each only where it
        // covers the run's country: one that does not is left out, without a word. Any other
        // source stays alone unless fallback= names its stand-ins.
        for (const BuiltInSource* standIn : std::span(defaults).subspan(1)) {
            if (CoversCountry(*standIn, options.country)) standIns.emplace_back(standIn->address);
        }
    }
    // A mistake in a stand-in's address is no reason to ask anything.
    for (const std::string& standIn : standIns) {
        if (!PlanStandIn(table, read, standIn, options, &link, check)) {
            return ChainAddress::kRefused;
        }
        chain->push_back(std::move(link));
    }
    return ChainAddress::kPlanned;
}

namespace {

// The note of `forecast`, from `source` after `failures`, within kMostNoteBytes. Its end (who gave
// the forecast, and the remark, whose station name the source keeps to a line's length) is kept
// whole; the failures before it give way for it, marked as cut short.
std::string NoteOf(const std::vector<Failed>& failures, const BuiltInSource& source,
                   const Forecast& forecast) {
    std::string failed;
    for (const Failed& before : failures) {
        failed +=
            std::string(before.source->service) + " failed (" + NoteReason(before.failure) + "); ";
    }
    std::string tail = failed.empty() ? "" : std::string("the forecast is from ") + source.service;
    if (!forecast.remark.empty()) tail += (tail.empty() ? "" : "; ") + forecast.remark;
    if (tail.size() > kMostNoteBytes) return platform::WholeCharactersWithin(tail, kMostNoteBytes);
    if (failed.size() + tail.size() <= kMostNoteBytes) return failed + tail;
    const std::string cut = "\xE2\x80\xA6; ";  // "…; "
    std::size_t room = kMostNoteBytes - tail.size();
    if (room < cut.size()) return tail;
    return platform::WholeCharactersWithin(failed, room - cut.size()) + cut + tail;
}

}  // namespace

bool FetchThroughChain(const std::vector<ChainLink>& chain, const FetchOptions& options,
                       Forecast* forecast, std::string* note) {
    note->clear();
    std::vector<Failed> failures;
    for (const ChainLink& link : chain) {
        Failed failed{link.source, {}};
        if (link.source->fetch(link.plan, options, forecast, &failed.failure)) {
            *note = NoteOf(failures, *link.source, *forecast);
            return true;
        }
        failures.push_back(std::move(failed));
        // The request's own fault is shown as it stands: no stand-in mends it.
        if (!failures.back().failure.standIn) break;
    }
    ReportFailures(failures);
    return false;
}
