--[[
Commands.lua: which handler carries out which command path.
]]

local Sdk = require("Sdk")
local Url = require("Url")
local DevelopSettings = require("DevelopSettings")
local Presets = require("Presets")
local Tools = require("Tools")

local Commands = {}

Commands.handlers = {
	developSetting = DevelopSettings.developSetting,
	maskSlider = DevelopSettings.maskSlider,
	developPresets = Presets.developPresets,
	aspectRatio = Tools.aspectRatio,
	transform = Tools.transform,
	remove = Tools.remove,
	edit = Tools.edit,
}

-- command: { path = "aspectRatio", items = { { name = "w", value = "2" }, ... } }
function Commands.run(command)
	local handler = Commands.handlers[command.path]
	if handler == nil then
		Sdk.log("unknown command " .. Url.quote(command.path))
		return
	end
	handler(command)
end

return Commands
