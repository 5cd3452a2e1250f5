// Test doubles for the engine's environment: a message sink that records
// every post, prompts that answer as told and record what they were asked,
// settings held in plain fields, a picture loader that accepts the files a
// test names, and the real SFMT generator. A QorTestEnvironment installs
// them for its lifetime.
#pragma once
#include "Environment.h"
#include "EnvironmentScope.h"
#include "PlainSettings.h"
#include "SfmtRandom.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

struct QorPostedMessage {
    enum Pane { Output, Debug, Editor } pane;
    std::string text;
    bool append;
    bool raise;
};

class QorRecordingSink : public QorMessageSink {
public:
    void PostOutput(const std::string& t, bool a, bool r) override { posts.push_back({QorPostedMessage::Output, t, a, r}); }
    void PostDebug(const std::string& t, bool a, bool r) override { posts.push_back({QorPostedMessage::Debug, t, a, r}); }
    void PostEditor(const std::string& t, bool a, bool r) override { posts.push_back({QorPostedMessage::Editor, t, a, r}); }

    // All texts posted to one pane, in order.
    std::vector<std::string> Texts(QorPostedMessage::Pane pane) const {
        std::vector<std::string> texts;
        for (const auto& p : posts)
            if (p.pane == pane) texts.push_back(p.text);
        return texts;
    }
    // Number of posts to the pane whose text contains the fragment.
    int Count(QorPostedMessage::Pane pane, const std::string& fragment) const {
        return int(std::count_if(posts.begin(), posts.end(), [&](const QorPostedMessage& p) {
            return p.pane == pane && p.text.find(fragment) != std::string::npos;
        }));
    }
    void Clear() { posts.clear(); }

    std::vector<QorPostedMessage> posts;
};

struct QorShownBox {
    std::string text;
    std::string caption;
    QorBoxIcon icon;
};

class QorScriptedPrompts : public QorPrompts {
public:
    void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) override {
        boxes.push_back({text, caption, icon});
    }

    std::vector<QorShownBox> boxes;
};

class QorFakePicture : public QorPicture {
public:
    bool IsValid() const override { return true; }
    int Width() const override { return 16; }
    int Height() const override { return 16; }
};

// Loads exactly the paths in `existing`, and remembers every path asked for.
class QorFakePictureLoader : public QorPictureLoader {
public:
    QorPicturePtr Load(const std::string& path) override {
        asked.push_back(path);
        return existing.count(path) ? std::make_shared<QorFakePicture>() : nullptr;
    }
    std::set<std::string> existing;
    std::vector<std::string> asked;
};

class QorTestEnvironment {
public:
    explicit QorTestEnvironment(uint32_t seed = 12345) {
        random.SeedRandom(seed, false);
    }
    QorTestEnvironment(const QorTestEnvironment&) = delete;
    QorTestEnvironment& operator=(const QorTestEnvironment&) = delete;

    QorRecordingSink sink;
    QorScriptedPrompts prompts;
    QorPlainSettings settings;
    QorSfmtRandom random;
    QorFakePictureLoader pictures;
    QorSpaceMutex spaceMutex;

private:
    QorEnvironmentScope scope_{{.messages = &sink,
                                .prompts = &prompts,
                                .settings = &settings,
                                .random = &random,
                                .pictures = &pictures,
                                .spaceMutex = &spaceMutex}};
};
