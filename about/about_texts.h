#pragma once

#include <string_view>

// Every text of the about page, each beside the label that shows it.
namespace about::texts {

// Marks a text that the window shows in the user's language (the translation
// tools collect the marked texts under the context given); names, addresses
// and the version read the same in every language.
constexpr std::string_view Translatable(const char* /*context*/, std::string_view text) {
    return text;
}

inline constexpr std::string_view Title = "Kestovan";      // Label5
inline constexpr std::string_view Version = "ver. 0.0.7a"; // Label6
inline constexpr std::string_view By = "by";               // Label8
// One ampersand as shown; written "&&" where a toolkit reads "&" as a mnemonic.
inline constexpr std::string_view Maker = "Brezzik Software & Hardware"; // Label1
inline constexpr std::string_view EMailCaption = "e-mail:";              // Label9
inline constexpr std::string_view EMailAddress = "autor@example.org";    // lblEMail
// The thanks box: its first six labels make one line, Label13 the second.
inline constexpr std::string_view ThanksTo = Translatable("about", "Podziękowania dla "); // Label2
inline constexpr std::string_view FirstThanked = "Kret";                                  // Label7
inline constexpr std::string_view And = Translatable("about", " oraz ");                  // Label10
inline constexpr std::string_view SecondThanked = "Wirek";                                // Label3
inline constexpr std::string_view FromForum = Translatable("about", " z forum ");         // Label11
inline constexpr std::string_view ForumName = "Forum Myszy";                              // Label12
inline constexpr std::string_view ForTheIdea =
    Translatable("about", "za pomysł na benchmark myszy"); // Label13

// Where the two links lead: the forum's page, and the subject of the mail.
inline constexpr std::string_view ForumAddress = "https://forum.example.org/";
inline constexpr std::string_view MailSubject = "Kestovan";

} // namespace about::texts
