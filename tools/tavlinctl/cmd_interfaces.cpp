// tavlinctl [--simulate] interfaces [--json]: the HID interfaces present, the known-device row each
// collection matches, and whether this user may open the node (with the udev rule to install when not).

#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "command_line.h"
#include "device_session.h"
#include "hid/interface_survey.h"

namespace tavlin::ctl {
namespace {

// A relative path, printed as given in both permission hints beside the rule line that file
// provides.
constexpr const char* kRulesFile = "packaging/70-tavlin.rules";

// Four zero-padded lowercase hex digits, as in the vendor, product and usage columns: 255 gives
// "00ff".
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value);
  return text;
}

// Only EACCES and EPERM count as a permission problem, the case a udev rule can settle. Any other
// open error is told with its strerror text instead.
bool PermissionProblem(const hid::SurveyedNode& node) {
  return !node.accessible && (node.openError == EACCES || node.openError == EPERM);
}

// refusedInput names the keyboard or mouse input nodes that could not be read, and inputError
// holds the errno from opening them.
bool InputPermissionProblem(const hid::SurveyedNode& node) {
  return !node.refusedInput.empty() && (node.inputError == EACCES || node.inputError == EPERM);
}

// The keys of a keyboard or mouse that cannot be read: recording and the reactive lighting go without.
void PrintInputProblem(const hid::SurveyedNode& node) {
  // Nothing is printed when every input node of the interface could be read.
  if (node.refusedInput.empty()) return;
  if (InputPermissionProblem(node))
    std::printf(
        "\n%s, the keys of the device on %s, may not be read by this user: the udev rule\n  %s\nfrom %s is "
        "missing. Recording macros and the reactive lights then go without them. The tavlin package installs "
        "it; else copy that file to /etc/udev/rules.d/. Then replug the device.\n",
        node.refusedInput.c_str(), node.node.node.c_str(),
        hid::InputRuleLine(node.node.vendorId, node.node.productId).c_str(), kRulesFile);
  else
    std::printf("\n%s, the keys of the device on %s, cannot be read: %s\n", node.refusedInput.c_str(),
                node.node.node.c_str(), std::strerror(node.inputError));
}

// The access column holds "yes", or "no (" plus strerror(openError) + ")" when the node could not
// be opened.
std::string AccessText(const hid::SurveyedNode& node) {
  if (node.accessible) return "yes";
  return std::string("no (") + std::strerror(node.openError) + ")";
}

// known_row is JSON null when no row matched. device_type and role are written only when a row did
// match, with role 0 as "command" and any other value as "event".
Json::Value CollectionJson(const hid::SurveyedCollection& c) {
  Json::Value out;
  out["number"] = c.identity.collectionNumber;
  out["usage_page"] = c.identity.usagePage;
  out["usage"] = c.identity.usage;
  out["path"] = c.identity.devicePath;
  out["known_row"] = c.knownRow ? Json::Value(static_cast<Json::UInt>(*c.knownRow)) : Json::Value();
  if (c.knownRow) {
    out["device_type"] = c.identity.deviceType;
    out["role"] = c.identity.role == 0 ? "command" : "event";
  }
  return out;
}

// One JSON document holding every surveyed interface and, in missing_rules, the udev rule lines
// whose absence explains a refused open.
void PrintJson(const std::vector<hid::SurveyedNode>& survey) {
  Json::Value out(Json::objectValue);
  out["interfaces"] = Json::Value(Json::arrayValue);
  out["missing_rules"] = Json::Value(Json::arrayValue);
  for (const auto& node : survey) {
    Json::Value entry;
    entry["node"] = node.node.node;
    entry["vendor_id"] = node.node.vendorId;
    entry["product_id"] = node.node.productId;
    entry["interface"] = node.node.interfaceNumber;
    entry["descriptor_valid"] = node.descriptorValid;
    entry["accessible"] = node.accessible;
    entry["supported"] = node.Supported();
    entry["collections"] = Json::Value(Json::arrayValue);
    for (const auto& c : node.collections) entry["collections"].append(CollectionJson(c));
    entry["input_nodes"] = Json::Value(Json::arrayValue);
    for (const auto& input : node.inputNodes) entry["input_nodes"].append(input);
    entry["input_accessible"] = node.refusedInput.empty();
    out["interfaces"].append(entry);
    // A node adds its device rule only when it is supported and its open failed for lack of
    // permission. It adds its input rule when its input nodes were refused for the same reason, so
    // a node can add both, one or neither.
    if (node.Supported() && PermissionProblem(node))
      out["missing_rules"].append(hid::UdevRuleLine(node.node.vendorId, node.node.productId));
    if (InputPermissionProblem(node))
      out["missing_rules"].append(hid::InputRuleLine(node.node.vendorId, node.node.productId));
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  std::printf("%s\n", Json::writeString(writer, out).c_str());
}

void PrintTable(const std::vector<hid::SurveyedNode>& survey) {
  if (survey.empty()) {
    std::printf("no HID interfaces found\n");
    return;
  }
  std::printf("%-14s %-6s %-7s %-3s %-4s %-10s %-5s %s\n", "node", "vendor", "product", "mi", "col", "usage",
              "row", "access");
  for (const auto& node : survey) {
    const std::string access = AccessText(node);
    // A node with no parsed collections still gets one row, marked "unreadable" with "-" for
    // collection and row, so it stays visible in the table.
    if (node.collections.empty())
      std::printf("%-14s %-6s %-7s %-3u %-4s %-10s %-5s %s\n", node.node.node.c_str(),
                  Hex4(node.node.vendorId).c_str(), Hex4(node.node.productId).c_str(),
                  node.node.interfaceNumber, "-", "unreadable", "-", access.c_str());
    for (const auto& c : node.collections) {
      const std::string usage = Hex4(c.identity.usagePage) + ":" + Hex4(c.identity.usage);
      // The row column shows the matched row's number. It shows "usage?" when knownInterface is
      // set but no row matched this collection's usage, and "-" otherwise.
      const std::string row = c.knownRow ? std::to_string(*c.knownRow) : (c.knownInterface ? "usage?" : "-");
      std::printf("%-14s %-6s %-7s %-3u %-4u %-10s %-5s %s\n", node.node.node.c_str(),
                  Hex4(node.node.vendorId).c_str(), Hex4(node.node.productId).c_str(),
                  node.node.interfaceNumber, c.identity.collectionNumber, usage.c_str(), row.c_str(),
                  access.c_str());
    }
  }
  // The hints come after the whole table so they don't break its columns: the unreadable input
  // nodes first, then the supported nodes that could not be opened.
  for (const auto& node : survey) PrintInputProblem(node);
  for (const auto& node : survey) {
    // Unsupported nodes and nodes that opened need no hint.
    if (!node.Supported() || node.accessible) continue;
    if (PermissionProblem(node))
      std::printf(
          "\n%s is a supported device this user may not open: the udev rule\n  %s\nfrom %s is missing. "
          "The tavlin package installs it; else copy that file to /etc/udev/rules.d/. Then replug the "
          "device.\n",
          node.node.node.c_str(), hid::UdevRuleLine(node.node.vendorId, node.node.productId).c_str(),
          kRulesFile);
    else
      std::printf("\n%s is a supported device that cannot be opened: %s\n", node.node.node.c_str(),
                  std::strerror(node.openError));
  }
}

}  // namespace

// It takes no positional arguments and refuses --dump. It opens the same session as the device
// commands, so with --simulate it surveys the simulator. It exits 0 even when nothing is found or
// nodes are refused. When the session cannot be opened it exits with failure.exit: 2 for an
// unreadable scenario, 1 without libudev.
int RunInterfaces(const CommandLine& line) {
  if (!line.arguments.empty()) return UsageError("interfaces takes no arguments (see tavlinctl --help)");
  if (line.dump) return UsageError("--dump needs a command on a PRODUCT");
  Outcome failure;
  auto session = OpenSession(line, &failure);
  if (!session) {
    std::fprintf(stderr, "tavlinctl: %s\n", failure.text.c_str());
    return failure.exit;
  }
  const auto survey = hid::SurveyInterfaces(*session->backend);
  if (line.json)
    PrintJson(survey);
  else
    PrintTable(survey);
  return kExitOk;
}

}  // namespace tavlin::ctl
