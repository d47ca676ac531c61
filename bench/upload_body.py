"""The body of a load run's POST user/synchronize, cut where its "Balls" value goes.

upload_body_parts() returns (before, after): the JSON-escaped document text up to and after the
"Balls" number, so each wrk request can put a new number between them and every upload is written.
"""
import json

_MARK = "987654321"


def upload_body_parts():
    doc = {name: 0 for name in (
        "BestLevel Balls Ball NewFriendRewardNum Season MaxSeason BonusDaily ZeroBall InstaPanel InstaClaim "
        "RatePanel MY_REWARD_KEY RewardBalls Tutorial FirstStart LoadLevelNumber LostBall SpecialBallNum "
        "SpecialBallMenuTut SpecialBallInGameTutorial SpecialBall01 SpecialBall02 SpecialBall03 BestLevelBall "
        "ZelvoMedal ZelvoMedalBtn ZelvoMedalAch ZelvoMedalG BrantokMedal BrantokMedalBtn BrantokMedalAch "
        "BrantokMedalG TrickyKick TrickyKickBtn TrickyKickAch TrickyKickG GoalerRageMedal GoalerRageMedalBtn "
        "GoalerRageMedalAch GoalerRageMedalG MedalRewardBtnClaimed LastReward DebugTime MarketPlace "
        "GiftVersionDone BallNewItem NewItem Audio MedalNewItem SpecialBallBuy").split()}
    doc.update({"friends_gifts": [], "BestLevel": 12, "Ball": 2, "Timer": 12.5,
                "LastRewardTime": "12/22/2026 23:06:39", "Gift": "", "ActiveAvatar": "Keeper-01",
                "AvatarsStatus": "Striker-01,Keeper-01,", "ChallengeCurrentScore": 40,
                "ChallegeEndTime": "1798000000", "sprite": {"instanceID": 0}, "sprite3": {"instanceID": 0},
                "Balls": int(_MARK)})
    before, after = json.dumps(json.dumps(doc)).split(_MARK)
    return before, after
