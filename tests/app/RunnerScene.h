#pragma once
// The scene the runner's tests walk: a hub whose fields reach every kind of value, a second
// hub, a derived component behind a base-class reference, and a canvas with an inactive panel.
namespace hantu::runner_test {

inline constexpr const char* kFixtureScene = R"({
  "name": "Fixture",
  "objects": [
    { "name": "Hub", "components": [ { "type": "RunnerHub", "Score": 5,
        "Slots": [ { "Nama": "A", "Jumlah": 2, "Teks": "Canvas/Label", "Ikon": "Canvas/Icon" },
                   { "Nama": "B" } ],
        "Levels": [1, 2, 3], "Others": ["Hub2"], "Panel": "Canvas/Panel", "Teks": "Canvas/Label",
        "Basis": "Deriv", "Anchor": "Canvas",
        "OnDone": [ { "target": "Canvas/Panel", "call": "SetActive", "arg": true } ] } ] },
    { "name": "Hub2", "components": [ { "type": "RunnerHub", "Score": 9 } ] },
    { "name": "Deriv", "components": [ { "type": "RunnerDerived" } ] },
    { "name": "Canvas", "position": [0, 5, 0], "children": [
        { "name": "Label", "components": [ { "type": "RunnerLabel", "text": "100" } ] },
        { "name": "Panel", "active": false, "children": [
            { "name": "Inner", "components": [ { "type": "RunnerLabel", "text": "dalam" } ] } ] },
        { "name": "Icon" } ] }
  ]
})";

}  // namespace hantu::runner_test
