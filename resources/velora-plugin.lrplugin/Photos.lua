--[[
Photos.lua: which photos a command changes.

In the Develop module that is the photo being edited, as for Lightroom's own controls there. In
the other modules it is every selected photo. With no photo selected nothing is changed: Lightroom
would answer the whole filmstrip, and one key press must never edit a whole folder by accident.
Videos are left out; their develop settings cannot be set this way.
]]

local Sdk = require("Sdk")

local Photos = {}

function Photos.targets()
	local active = Sdk.activePhoto()
	if active == nil then
		return {}
	end
	local candidates = { active }
	if Sdk.currentModule() ~= "develop" then
		candidates = Sdk.selectedPhotos()
	end
	local photos = {}
	for _, photo in ipairs(candidates) do
		if Sdk.metadata(photo, "isVideo") ~= true then
			photos[#photos + 1] = photo
		end
	end
	return photos
end

-- Raw files (and DNGs) carry white balance in Kelvin; the others carry an offset.
function Photos.isRaw(photo)
	local format = Sdk.metadata(photo, "fileFormat")
	return format == "RAW" or format == "DNG"
end

return Photos
