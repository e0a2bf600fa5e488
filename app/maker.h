#pragma once
// The maker's details, in one place: the about box, the web and mail
// commands and the toolbar hint read them.
namespace ampelora {

inline constexpr char kAppTitle[] = "Ampelora——电学";
inline constexpr char kMainCaption[] = "Ampelora——电学  V1.00";
inline constexpr char kMakerWebPage[] = "https://www.ampelora-lab.example/";
inline constexpr char kMakerWebLabel[] = "www.ampelora-lab.example";
inline constexpr char kMakerEducationHint[] = "访问 Ampelora 教育网";
inline constexpr char kMakerMail[] = "mailto:lab@ampelora-lab.example";
inline constexpr char kMakerName[] = "Ampelora 教学软件工作室";
inline constexpr char kMakerAddress[] = "地址：示例市教育路 1 号  邮编 100000";

}  // namespace ampelora
