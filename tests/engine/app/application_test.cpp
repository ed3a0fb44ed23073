/*
 * Checks how the system language and the network reachability are worked out from environment
 * variables, and how an explicit setting takes their place. The table tests put the variables in
 * place through a scoped helper, read the value from Application, override it with a setter, then
 * call ResetForTests and expect the environment's answer again. The override is static state
 * shared by the whole program, so that reset also keeps one case from leaking into the next. The
 * parsers for locales, names and numbers are pure functions and are tested without touching the
 * environment.
 */
#include "engine/app/application.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/log.hpp"

namespace {

using engine::Application;
using engine::NetworkReachability;
using engine::SystemLanguage;

/// Sets (or unsets, with none) environment variables for its lifetime.
class Environment {
 public:
  // The old value is copied before the change, because the pointer from getenv may not survive a
  // later setenv. A variable that was not set is saved as none, so restoring removes it again
  // instead of leaving it empty.
  void Set(const char* name, std::optional<std::string> value) {
    if (const char* old = std::getenv(name)) {
      _saved.emplace_back(name, std::string(old));
    } else {
      _saved.emplace_back(name, std::nullopt);
    }
    Apply(name, value);
  }
  ~Environment() {
    // Undone last to first, so a name set twice ends at its first value: from 1, setting 2 and
    // then 3 saves 1 and 2, and undoing gives 2, then 1.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  static void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(SystemLanguage, LocalesGiveThePlatformsNumbers) {
  struct Case {
    const char* locale;
    int language;
  };
  // Case is ignored, and both '_' and '-' separate the parts. For Chinese a script beats a region:
  // zh_HK gives 41 but zh-Hans-HK gives 40. With neither a known script nor a known region it
  // stays 6. The language part must match as a whole, so "english" is 42, not 10.
  for (const Case& c :
       {Case{"en_US.UTF-8", 10}, Case{"EN_gb", 10},       Case{"fr_FR", 14},   Case{"fr_CA.UTF-8@euro", 14},
        Case{"de", 15},          Case{"ja_JP.eucJP", 22}, Case{"es-419", 34},  Case{"pt_BR", 28},
        Case{"nb_NO", 26},       Case{"he_IL", 17},       Case{"iw", 17},      Case{"sr_RS@latin", 31},
        Case{"zh_CN.UTF-8", 40}, Case{"zh_SG", 40},       Case{"zh_Hans", 40}, Case{"zh-Hans-HK", 40},
        Case{"zh_TW", 41},       Case{"zh_HK.Big5", 41},  Case{"zh_MO", 41},   Case{"zh_Hant", 41},
        Case{"zh-Hant-CN", 41},  Case{"zh", 6},           Case{"zh.UTF-8", 6}, Case{"zh_XX", 6},
        Case{"C", 10},           Case{"C.UTF-8", 10},     Case{"POSIX", 10},   Case{"", 10},
        Case{"xx_YY", 42},       Case{"english", 42}}) {
    EXPECT_EQ(static_cast<int>(engine::SystemLanguageFromLocale(c.locale)), c.language) << c.locale;
  }
}

TEST(SystemLanguage, TheEnvironmentDecidesUnlessTheLanguageIsSet) {
  struct Case {
    std::optional<std::string> all, messages, lang;
    SystemLanguage language;
  };
  const auto none = std::nullopt;
  // LC_ALL comes before LC_MESSAGES, and that before LANG. An empty variable counts as unset, so
  // the second case falls through to German.
  for (const Case& c :
       {Case{"fr_FR", "de_DE", "ja_JP", SystemLanguage::French},
        Case{"", "de_DE", "ja_JP", SystemLanguage::German},
        Case{none, none, "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        Case{"", "", "", SystemLanguage::English}, Case{none, none, none, SystemLanguage::English}}) {
    Environment env;
    env.Set("LC_ALL", c.all);
    env.Set("LC_MESSAGES", c.messages);
    env.Set("LANG", c.lang);
    env.Set("LANGUAGE", "ja");  // a gettext list, not a locale: never read
    EXPECT_EQ(Application::systemLanguage(), c.language)
        << c.all.value_or("-") << " " << c.lang.value_or("-");
    // Korean is the answer of no case, so reading it back proves that the setter won.
    Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
    Application::ResetForTests();
    EXPECT_EQ(Application::systemLanguage(), c.language);
  }
}

TEST(SystemLanguage, NamesAreTheMembersNames) {
  EXPECT_EQ(engine::SystemLanguageNamed("French"), SystemLanguage::French);
  EXPECT_EQ(engine::SystemLanguageNamed("chinesesimplified"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(engine::SystemLanguageNamed("Unknown"), SystemLanguage::Unknown);
  EXPECT_EQ(engine::SystemLanguageNamed("Klingon"), std::nullopt);
  EXPECT_EQ(engine::SystemLanguageNamed("fr"), std::nullopt);
  EXPECT_EQ(engine::SystemLanguageNamed(""), std::nullopt);
}

TEST(SystemLanguage, NumbersAreThePlatformsNumbers) {
  struct Case {
    const char* text;
    std::optional<SystemLanguage> language;
  };
  // Only bare digits from 0 to 42 are taken: no sign, space or fraction. The last text is too
  // large for 32 bits and must be refused, not wrapped into range.
  for (const Case& c : {Case{"14", SystemLanguage::French}, Case{"0", SystemLanguage::Afrikaans},
                        Case{"40", SystemLanguage::ChineseSimplified}, Case{"42", SystemLanguage::Unknown},
                        Case{"43", std::nullopt}, Case{"-1", std::nullopt}, Case{"+14", std::nullopt},
                        Case{"14 ", std::nullopt}, Case{"1.5", std::nullopt}, Case{"French", std::nullopt},
                        Case{"", std::nullopt}, Case{"99999999999", std::nullopt}}) {
    EXPECT_EQ(engine::SystemLanguageNumbered(c.text), c.language) << '"' << c.text << '"';
  }
  EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
}

TEST(Reachability, ASettingDecidesUnlessItIsSet) {
  struct Case {
    std::optional<std::string> setting;
    NetworkReachability reachability;
    bool reported = false;
  };
  for (const Case& c : {Case{std::nullopt, NetworkReachability::ReachableViaLocalAreaNetwork},
                        Case{"", NetworkReachability::ReachableViaLocalAreaNetwork},
                        Case{"none", NetworkReachability::NotReachable},
                        Case{"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
                        Case{"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
                        Case{"wifi", NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
    SCOPED_TRACE(c.setting.value_or("(unset)"));
    Environment env;
    env.Set("TUMBO_REACHABILITY", c.setting);
    engine::LogCapture log;
    EXPECT_EQ(Application::internetReachability(), c.reachability);
    // The same message is looked for in every case, so this also proves that valid, empty and
    // unset settings log no such error.
    EXPECT_EQ(log.ContainsError("TUMBO_REACHABILITY: \"wifi\" is not none, carrier or lan"), c.reported)
        << log.Text();
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::ResetForTests();
    EXPECT_EQ(Application::internetReachability(), c.reachability);
  }
  EXPECT_EQ(engine::NetworkReachabilityNamed("carrier"), NetworkReachability::ReachableViaCarrierDataNetwork);
  // Unlike the language names, these must match in case.
  EXPECT_EQ(engine::NetworkReachabilityNamed("LAN"), std::nullopt);
}

}  // namespace
