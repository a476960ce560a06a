#include "ui/layout_loader.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QUiLoader>
#include <memory>
#include <vector>

#include "ui/control_factory.h"
#include "ui/resource_index.h"
#include "ui/tag_table.h"
#include "ui/text_table.h"

namespace tavlin::ui {

namespace {

class SkinUiLoader : public QUiLoader {
 public:
  void SetTagHook(bool tagHook) { tagHook_ = tagHook; }

  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    QWidget* widget = CreateOwn(className, parent);
    if (!widget) widget = QUiLoader::createWidget(className, parent, name);
    if (widget) widget->setObjectName(name);
    return widget;
  }

 private:
  QWidget* CreateOwn(const QString& className, QWidget* parent) {
    if (tagHook_) {
      const QByteArray tag = className.toUtf8();
      if (const TagRow* row = FindTag(std::string_view(tag.constData(), static_cast<size_t>(tag.size())))) {
        const QString target =
            QString::fromUtf8(row->target.data(), static_cast<qsizetype>(row->target.size()));
        if (row->kind == TagKind::kSubtree) return BuildLayout(target, parent, false);
        return CreateControl(target, parent);
      }
    }
    return CreateControl(className, parent);
  }
  bool tagHook_ = true;
};

// The form loaders, one per nesting depth (a subtree file is loaded while the layout naming it is), made
// once. A new loader would load every Qt Designer plugin installed on the system (Qt Quick's among them,
// megabytes of libraries) for classes no skin names, so they are made without the plugins' folders.
SkinUiLoader& LoaderAt(size_t depth) {
  // Kept to the end of the process: they must not outlive the application in a static's destructor.
  static auto* loaders = new std::vector<std::unique_ptr<SkinUiLoader>>;
  while (loaders->size() <= depth) {
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    loaders->push_back(std::make_unique<SkinUiLoader>());
    QCoreApplication::setLibraryPaths(libraryPaths);
  }
  return *(*loaders)[depth];
}
size_t loadDepth = 0;

// A slider whose layout names a "valueLabel" shows its value there, with the layout's "valueSuffix"
// ("ms" ...), however the value changes: dragged, set by a page or read from a profile.
void ShowSliderValues(QWidget* root) {
  for (QSlider* slider : root->findChildren<QSlider*>()) {
    const QString labelName = slider->property("valueLabel").toString();
    if (labelName.isEmpty()) continue;
    auto* label = root->findChild<QLabel*>(labelName);
    if (!label) continue;
    const QString suffix = slider->property("valueSuffix").toString();
    const auto show = [label, suffix](int value) { label->setText(QString::number(value) + suffix); };
    QObject::connect(slider, &QSlider::valueChanged, label, show);
    show(slider->value());
  }
}

}  // namespace

QWidget* BuildLayout(const QString& layout, QWidget* parent, bool tagHook) {
  const QString path = Skin().ResolveLayout(layout);
  if (path.isEmpty()) return nullptr;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  SkinUiLoader& loader = LoaderAt(loadDepth);
  loader.SetTagHook(tagHook);
  loader.setWorkingDirectory(QDir(Skin().SkinFolder()));
  ++loadDepth;
  QWidget* root = loader.load(&file, parent);
  --loadDepth;
  if (!root) return nullptr;
  ApplyTexts(root);
  ShowSliderValues(root);
  return root;
}

void JoinOptionGroups(QWidget* window) {
  if (!window) return;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    const QString name = button->property("group").toString();
    if (name.isEmpty() || button->group()) continue;
    const QString groupName = QStringLiteral("group:") + name;
    auto* group = window->findChild<QButtonGroup*>(groupName, Qt::FindDirectChildrenOnly);
    if (!group) {
      group = new QButtonGroup(window);
      group->setObjectName(groupName);
      group->setExclusive(true);
    }
    button->setCheckable(true);
    group->addButton(button);
  }
}

}  // namespace tavlin::ui
