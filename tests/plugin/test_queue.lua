-- The URL handler's queue: fast key repeats are carried out one at a time, in order.

local t = require("harness")

local function exposure(direction)
	return t.url .. "developSetting?name=Exposure&amount=0.5&direction=" .. direction
end

local function aspect(w)
	return t.url .. "aspectRatio?w=" .. w .. "&h=1"
end

-- The order in which the changes reached photo a: "+0.5", "-0.5" for exposure, "w3" for a crop.
local function history(fake)
	local steps, exposureValue = {}, 0
	for _, change in ipairs(fake.changes) do
		if change.photo == "a" and change.kind == "setting" then
			steps[#steps + 1] = change.value > exposureValue and "+" or "-"
			exposureValue = change.value
		elseif change.photo == "a" and change.kind == "crop" then
			steps[#steps + 1] = "w" .. change.aspect.w
		end
	end
	return table.concat(steps, " ")
end

t.test("a burst of commands is carried out in order by one worker", function()
	local fake, handler = t.plugin(t.library())
	local urls = {
		exposure("forward"), exposure("forward"), aspect(1), exposure("backward"), exposure("forward"),
		aspect(2), exposure("forward"), exposure("forward"), aspect(3), exposure("backward"),
	}
	t.send(fake, handler, unpack(urls))
	t.eq(fake.tasksStarted, 1)
	-- Consecutive moves the same way arrive as one; nothing overtakes anything.
	t.eq(history(fake), "+ w1 - + w2 + w3 -")
	t.near(fake:setting("a", "Exposure2012"), 1.5)
	t.near(fake:setting("b", "Exposure2012"), 1.5)
	t.eq(#fake:changesOf("write"), 5, "one write access per change, none overlapping")
end)

t.test("commands arriving while the worker waits for Lightroom join the same queue", function()
	local fake, handler = t.plugin(t.library())
	handler(exposure("forward"))
	handler(aspect(1))
	fake:step()
	handler(exposure("forward"))
	fake:step()
	handler(aspect(2))
	handler(exposure("backward"))
	fake:step()
	handler(aspect(3))
	fake:run()
	t.same(fake.taskErrors, {})
	t.eq(fake.tasksStarted, 1)
	t.eq(history(fake), "+ w1 + w2 - w3")
	-- Once drained, the next command starts a new worker.
	t.send(fake, handler, aspect(4))
	t.eq(fake.tasksStarted, 2)
	t.eq(history(fake), "+ w1 + w2 - w3 w4")
end)

t.test("a command that fails is logged and the next ones still run", function()
	local fake = t.library()
	fake.failures["LrPhoto.quickDevelopCropAspect"] = "disk full"
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, aspect(1), exposure("forward"))
	t.truthy(fake:logged('command "aspectRatio" failed: disk full'))
	t.near(fake:setting("a", "Exposure2012"), 0.5)
end)

t.test("a failed write access is logged and the worker goes on", function()
	local fake = t.library()
	fake.failures["LrPhoto.applyDevelopSettings"] = "catalog is read-only"
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, exposure("forward"), aspect(5))
	t.truthy(fake:logged("developSetting Exposure not applied: catalog is read%-only"))
	t.eq(fake.photos.a.crop.w, 5)
end)

-- The log failing while the worker reports a failed command is an error outside the protection
-- of the command itself: the worker must still be free for what waits and what comes later.
t.test("the queue recovers from an error outside a command's protection", function()
	local fake = t.library()
	fake.failures["LrPhoto.quickDevelopCropAspect"] = "disk full"
	fake.failures["LrLogger.warn"] = "log full"
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, aspect(1), exposure("forward"), exposure("forward"))
	t.same(fake.taskErrors, {})
	t.near(fake:setting("a", "Exposure2012"), 1, "the commands waiting behind it ran")
	t.send(fake, handler, exposure("backward"))
	t.near(fake:setting("a", "Exposure2012"), 0.5, "a later command runs")
	t.eq(fake.tasksStarted, 3, "a new worker for the waiting commands, one for the later one")
end)

t.test("a queue that cannot start its worker starts it with the next command", function()
	local fake = t.library()
	fake.absent["LrTasks.startAsyncTask"] = true
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, aspect(1))
	t.truthy(fake:logged("cannot start a task; 1 commands wait"))
	fake.absent["LrTasks.startAsyncTask"] = nil
	t.send(fake, handler, aspect(2))
	t.same(fake:changesOf("crop"), {
		{ kind = "crop", photo = "a", aspect = { w = 1, h = 1 } },
		{ kind = "crop", photo = "b", aspect = { w = 1, h = 1 } },
		{ kind = "crop", photo = "a", aspect = { w = 2, h = 1 } },
		{ kind = "crop", photo = "b", aspect = { w = 2, h = 1 } },
	})
end)

t.test("URLs for another plug-in are not queued", function()
	local fake, handler = t.plugin(t.library())
	t.send(fake, handler, "lightroom://com.example.other/aspectRatio?w=1&h=1")
	t.eq(fake.tasksStarted, 0)
	t.truthy(fake:logged("URL ignored"))
end)

t.test("the status menu item reports the version and what was done", function()
	local fake, handler = t.plugin(t.library())
	t.send(fake, handler, aspect(1), t.url .. "unknownCommand")
	package.loaded.StatusMenuItem = nil
	require("StatusMenuItem")
	fake:run()
	t.eq(#fake.messages, 1)
	t.eq(fake.messages[1].title, "Velora plug-in 1.0.0")
	t.truthy(string.find(fake.messages[1].text,
		'carried out: 2 (failed: 0, waiting: 0; held-key moves merged: 0, dropped: 0); last: "unknownCommand"', 1, true))
end)
