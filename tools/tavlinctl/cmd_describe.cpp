// tavlinctl describe FILE [--json]: the top-level collections a report descriptor declares.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "hid/report_descriptor.h"

namespace tavlin::ctl {
namespace {

// Characters hex text may hold: hex digits, the separators (whitespace and comma) and the x of a
// 0x prefix.
bool IsHexTextChar(unsigned char c) {
  return std::isxdigit(c) || std::isspace(c) || c == ',' || c == 'x' || c == 'X';
}

bool LooksLikeHexText(const std::string& content) {
  bool anyDigit = false;
  for (unsigned char c : content) {
    // One byte outside that set marks the file as raw binary. Content with no hex digit, an empty
    // file included, is raw too.
    if (!IsHexTextChar(c)) return false;
    anyDigit = anyDigit || std::isxdigit(c);
  }
  return anyDigit;
}

// "05 0C 09 01", "0x05,0x0c" or "050c0901": bytes as pairs of hex digits, optionally with a 0x prefix each.
std::optional<std::vector<uint8_t>> ParseHexText(const std::string& content) {
  std::vector<uint8_t> bytes;
  std::string token;
  // Turns the token gathered since the last separator into bytes. An empty token, from separators
  // in a row, adds nothing.
  auto flush = [&]() -> bool {
    // The prefix is dropped only from a longer token, so a bare "0x" stays and then fails the
    // digit test.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) token.erase(0, 2);
    // An odd count gets a leading zero: "5" becomes 0x05, and "abc" becomes 0x0A, 0xBC.
    if (token.size() % 2 != 0) token.insert(token.begin(), '0');
    for (size_t i = 0; i < token.size(); i += 2) {
      // An x left inside a token fails here, which also keeps stoul from throwing.
      if (!std::isxdigit(static_cast<unsigned char>(token[i])) ||
          !std::isxdigit(static_cast<unsigned char>(token[i + 1])))
        return false;
      bytes.push_back(static_cast<uint8_t>(std::stoul(token.substr(i, 2), nullptr, 16)));
    }
    token.clear();
    return true;
  };
  for (char c : content) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (!flush()) return std::nullopt;
    } else {
      token += c;
    }
  }
  // The last token has no separator after it, so it is flushed here.
  if (!flush()) return std::nullopt;
  return bytes;
}

// A descriptor is at most 4 KiB, as hex text a few times that; anything much longer is not one.
constexpr size_t kMaxFileBytes = 1 << 20;

std::optional<std::string> ReadDescriptorFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;  // a pipe or device may never end
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than the limit is read, so RunDescribe can tell a file at the limit from a
  // longer one.
  std::string content(kMaxFileBytes + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  // A short read sets eof and fail, which is expected; only bad() is an error.
  if (in.bad()) return std::nullopt;
  content.resize(static_cast<size_t>(in.gcount()));
  return content;
}

std::string ReportIdList(const hid::TopLevelCollection& collection, const char* separator, bool hex) {
  std::string out;
  for (uint8_t id : collection.reportIds) {
    if (!out.empty()) out += separator;
    char text[8];
    // Hex for the table and decimal for JSON. The 8-byte buffer holds "0xFF" or "255" with its
    // terminator.
    std::snprintf(text, sizeof text, hex ? "0x%02X" : "%u", id);
    out += text;
  }
  return out;
}

void PrintJson(const hid::ReportDescriptor& descriptor) {
  // Built by hand: every value is a number, so nothing needs escaping.
  std::string out = "{\"collections\":[";
  for (size_t i = 0; i < descriptor.collections.size(); ++i) {
    const auto& c = descriptor.collections[i];
    if (i > 0) out += ',';
    out += "{\"number\":" + std::to_string(c.number) + ",\"usage_page\":" + std::to_string(c.usagePage) +
           ",\"usage\":" + std::to_string(c.usage) + ",\"report_ids\":[" + ReportIdList(c, ",", false) +
           "],\"input_report_length\":" + std::to_string(c.inputReportLength) +
           ",\"output_report_length\":" + std::to_string(c.outputReportLength) +
           ",\"feature_report_length\":" + std::to_string(c.featureReportLength) + "}";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
}

void PrintTable(const hid::ReportDescriptor& descriptor) {
  std::printf("%-4s %-10s %-6s %-7s %-7s %-8s %s\n", "col", "usage page", "usage", "input", "output",
              "feature", "report IDs");
  for (const auto& c : descriptor.collections) {
    // A collection without report IDs shows "none", so the last column is never blank.
    const std::string ids = c.reportIds.empty() ? "none" : ReportIdList(c, " ", true);
    std::printf("%-4u 0x%04X     0x%04X %-7u %-7u %-8u %s\n", c.number, c.usagePage, c.usage,
                c.inputReportLength, c.outputReportLength, c.featureReportLength, ids.c_str());
  }
}

}  // namespace

int RunDescribe(const CommandLine& line) {
  if (line.arguments.size() != 1) return UsageError("describe takes one FILE (see tavlinctl --help)");
  const std::string& path = line.arguments[0];
  auto content = ReadDescriptorFile(path);
  if (!content) return UsageError("cannot read \"" + path + "\"");
  if (content->size() > kMaxFileBytes)
    return UsageError("\"" + path + "\" is too long for a report descriptor");
  // The raw bytes are the default. Hex text replaces them only when every character fits the
  // hex-text set.
  std::vector<uint8_t> bytes(content->begin(), content->end());
  if (LooksLikeHexText(*content)) {
    auto parsed = ParseHexText(*content);
    if (!parsed) return UsageError("\"" + path + "\" is not valid hex text");
    bytes = std::move(*parsed);
  }
  auto descriptor = hid::ParseReportDescriptor(bytes);
  // A descriptor that parses but declares no top-level collection is refused like one that does
  // not parse.
  if (!descriptor || descriptor->collections.empty())
    return UsageError("\"" + path + "\" is not a valid report descriptor");
  if (line.json)
    PrintJson(*descriptor);
  else
    PrintTable(*descriptor);
  return kExitOk;
}

}  // namespace tavlin::ctl
