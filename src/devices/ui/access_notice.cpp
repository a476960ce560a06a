/*
 * Turns access problems into the device list's notice: each gets one translated paragraph naming
 * the product, the node, the system's error text and the rule line that grants access, and the
 * paragraphs are joined by a blank line.
 */
#include "devices/ui/access_notice.h"

#include <cstring>

#include "hid/interface_survey.h"
#include "ui/text_table.h"

namespace tavlin::devices {

QString AccessNoticeText(const std::vector<hid::AccessProblem>& problems) {
  QStringList paragraphs;
  for (const hid::AccessProblem& problem : problems) {
    // Four-digit, zero-padded lowercase hex, so vendor 0x1a2b and product 0x3c read "1a2b:003c".
    const QString product = QStringLiteral("%1:%2")
                                .arg(problem.vendorId, 4, 16, QLatin1Char('0'))
                                .arg(problem.productId, 4, 16, QLatin1Char('0'));
    // A key node gets the input rule and the input text; a command node gets the udev rule and the
    // general text.
    const std::string rule = problem.inputNode ? hid::InputRuleLine(problem.vendorId, problem.productId)
                                               : hid::UdevRuleLine(problem.vendorId, problem.productId);
    paragraphs << ui::Texts()
                      .Translate(problem.inputNode ? QStringLiteral("device_input_access_text")
                                                   : QStringLiteral("device_access_text"))
                      .arg(product, QString::fromStdString(problem.node),
                           QString::fromLocal8Bit(std::strerror(problem.error)), QString::fromStdString(rule));
  }
  // An empty problem list gives an empty string.
  return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace tavlin::devices
